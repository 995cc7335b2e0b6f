"""Cue latency: from a press to the first non-silent sample that reaches the sound device.

Usage: cue_latency.py pulse|disk PROGRAM GAMES

Plays GAMES whole games on the real program, which is started in the working directory (where
oto/ lies) on $DISPLAY. Each game is a press of Start and a press of the left answer button for
every question, 0.8 s after it shows, when the cue before has ended. Prints one latency in
milliseconds per press.

pulse: the program plays through the PulseAudio daemon of $PULSE_SERVER, and parec records the
null sink "bench" from its monitor in 2 ms fragments; a sample's time is its fragment's arrival
less the samples that follow it in the fragment.
disk: SDL's disk driver writes what it plays to a file, rewritten at each opening of the device;
a sample's time is when the file, read every millisecond, first holds it.
The press's time is taken just before xdotool is started, so each figure includes the start of
xdotool and the X server's delivery of the click.
"""
import os
import subprocess
import sys
import tempfile
import threading
import time

RATE = 44100
FRAME = 4  # 16-bit stereo


def now():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC)


def click(window, x, y):
    """Starts the click and returns at once: xdotool lingers after it has clicked."""
    return subprocess.Popen(
        ["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"])


def first_loud(data):
    """Byte offset of the first frame that is not silent, or -1."""
    for at in range(0, len(data) - 1, 2):
        if data[at] or data[at + 1]:
            return at - at % FRAME
    return -1


class Monitor:
    """Records the null sink's monitor and remembers when each non-silent stretch began."""

    def __init__(self):
        self.process = subprocess.Popen(
            ["parec", "--device=bench.monitor", "--raw", "--format=s16le", "--channels=2",
             f"--rate={RATE}", "--latency-msec=2"], stdout=subprocess.PIPE)
        self.onsets = []
        self.loud = False
        self.quiet_frames = 0
        self.thread = threading.Thread(target=self.read, daemon=True)
        self.thread.start()

    def read(self):
        out = self.process.stdout
        while True:
            data = os.read(out.fileno(), 4096)
            arrived = now()
            if not data:
                return
            frames = len(data) // FRAME
            at = first_loud(data)
            if at < 0:
                self.quiet_frames += frames
                if self.quiet_frames > RATE // 20:
                    self.loud = False
                continue
            self.quiet_frames = 0
            if not self.loud:
                self.loud = True
                after = frames - at // FRAME
                self.onsets.append(arrived - after * 1_000_000_000 // RATE)

    def latency_after(self, pressed, limit_s=1.0):
        deadline = pressed + int(limit_s * 1e9)
        while now() < deadline:
            for onset in self.onsets:
                if onset >= pressed:
                    return onset
            time.sleep(0.001)
        return None

    def close(self):
        self.process.terminate()
        self.process.wait()


class DiskFile:
    def __init__(self, path):
        self.path = path

    def latency_after(self, pressed, limit_s=1.0):
        deadline = pressed + int(limit_s * 1e9)
        while now() < deadline:
            try:
                with open(self.path, "rb") as f:
                    data = f.read(1 << 16)
                if first_loud(data) >= 0:
                    return now()
            except FileNotFoundError:
                pass
            time.sleep(0.001)
        return None

    def reset(self):
        try:
            os.remove(self.path)
        except FileNotFoundError:
            pass

    def close(self):
        pass


def main():
    kind, program, games = sys.argv[1], sys.argv[2], int(sys.argv[3])
    env = dict(os.environ)
    work = tempfile.mkdtemp()
    if kind == "pulse":
        env["SDL_AUDIODRIVER"] = "pulseaudio"
        sink = Monitor()
    else:
        env["SDL_AUDIODRIVER"] = "disk"
        env["SDL_DISKAUDIOFILE"] = os.path.join(work, "audio.raw")
        sink = DiskFile(env["SDL_DISKAUDIOFILE"])
    game = subprocess.Popen([program], env=env, stderr=subprocess.DEVNULL)
    try:
        window = subprocess.run(
            ["timeout", "10", "xdotool", "search", "--sync", "--onlyvisible", "--class",
             "^sujikko$"], capture_output=True, text=True, check=True).stdout.split()[0]
        time.sleep(1.5)
        for _ in range(games):
            presses = [(120, 510)] + [(188, 376)] * 10
            for index, (x, y) in enumerate(presses):
                if kind == "disk":
                    sink.reset()
                pressed = now()
                clicking = click(window, x, y)
                heard = sink.latency_after(pressed)
                clicking.wait()
                print("none" if heard is None else f"{(heard - pressed) / 1e6:.2f}", flush=True)
                # The next question shows 1 s after this answer; the start leaves 0.8 s too.
                time.sleep(1.8 - (now() - pressed) / 1e9 if index > 0 else
                           0.8 - (now() - pressed) / 1e9)
            # The end cue (up to two seconds) sounds out before the next Start.
            time.sleep(3.0)
        click(window, 592, 44).wait()
        game.wait(timeout=10)
    finally:
        if game.poll() is None:
            game.kill()
        sink.close()


if __name__ == "__main__":
    main()
