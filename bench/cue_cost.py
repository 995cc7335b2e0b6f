"""The CPU a cue costs, the game's speaker against plain players of the same file, all through
the same sound server: N cues each, every one after the sink has suspended again, and the server
measured over a span that ends when the sink has suspended after the last. Prints, per cue in ms,
the speaker's own CPU and the server's, then for each player its own and the server's.

Usage: cue_cost.py SERVER_PIDS CUE_FILE N GAP_MS PLAYER... (in the build folder, for
./bench/cue_player; SERVER_PIDS comma-separated, every process of the server; a PLAYER is
paplay or pw-play)
"""
import os
import subprocess
import sys
import time


def server_ns(pids):
    total = 0
    for pid in pids:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
    return total


def speaker(pids, count, gap_ms):
    player = subprocess.Popen(["./bench/cue_player", str(count), str(gap_ms)],
                              stdout=subprocess.PIPE, text=True)
    begin = player.stdout.readline().split()
    d0 = server_ns(pids)
    end = player.stdout.readline().split()
    d1 = server_ns(pids)
    player.wait()
    if begin[0] != "begin" or end[0] != "end":
        sys.exit("cue_player failed")
    return (int(end[1]) - int(begin[1])) / count, (d1 - d0) / count


def plain(command, pids, cue, count, gap_ms):
    time.sleep(gap_ms / 1000)
    own = 0
    d0 = server_ns(pids)
    for _ in range(count):
        child = subprocess.Popen([command, cue])
        _, status, usage = os.wait4(child.pid, 0)
        if status != 0:
            sys.exit(f"{command} failed")
        own += (usage.ru_utime + usage.ru_stime) * 1e9
        time.sleep(gap_ms / 1000)
    d1 = server_ns(pids)
    return own / count, (d1 - d0) / count


def main():
    pids = [int(p) for p in sys.argv[1].split(",")]
    cue, count, gap_ms, players = sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5:]
    figures = list(speaker(pids, count, gap_ms))
    for command in players:
        figures += plain(command, pids, cue, count, gap_ms)
    print(" ".join(f"{f / 1e6:.3f}" for f in figures))


main()
