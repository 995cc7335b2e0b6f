"""The CPU a cue costs, the game's speaker against a plain player of the same file, both through
the same PulseAudio daemon: N cues each, every one after the sink has suspended again. Prints,
per cue in ms, the player's own CPU and the daemon's, for the speaker and for paplay.

Usage: cue_cost.py DAEMON_PID CUE_FILE N GAP_MS (in the build folder, for ./bench/cue_player)
"""
import os
import subprocess
import sys
import time


def daemon_ns(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as f:
            total += int(f.read().split()[0])
    return total


def speaker(pid, count, gap_ms):
    player = subprocess.Popen(["./bench/cue_player", str(count), str(gap_ms)],
                              stdout=subprocess.PIPE, text=True)
    begin = player.stdout.readline().split()
    d0 = daemon_ns(pid)
    end = player.stdout.readline().split()
    d1 = daemon_ns(pid)
    player.wait()
    if begin[0] != "begin" or end[0] != "end":
        sys.exit("cue_player failed")
    return (int(end[1]) - int(begin[1])) / count, (d1 - d0) / count


def plain(pid, cue, count, gap_ms):
    time.sleep(gap_ms / 1000)
    own = 0
    d0 = daemon_ns(pid)
    for _ in range(count):
        child = subprocess.Popen(["paplay", cue])
        _, status, usage = os.wait4(child.pid, 0)
        if status != 0:
            sys.exit("paplay failed")
        own += (usage.ru_utime + usage.ru_stime) * 1e9
        time.sleep(gap_ms / 1000)
    d1 = daemon_ns(pid)
    return own / count, (d1 - d0) / count


def main():
    pid, cue, count, gap_ms = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    s_own, s_daemon = speaker(pid, count, gap_ms)
    p_own, p_daemon = plain(pid, cue, count, gap_ms)
    print(f"{s_own / 1e6:.3f} {s_daemon / 1e6:.3f} {p_own / 1e6:.3f} {p_daemon / 1e6:.3f}")


main()
