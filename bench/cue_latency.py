"""Cue latency and wholeness: from a press to the first sound the server plays, and whether every
cue was heard from its first sample to its last.

Usage: cue_latency.py xtest|xdotool PROGRAM GAMES RATE CUE_FOLDER

Plays GAMES whole games on the real program, which is started in the working directory (where
oto/ lies) on $DISPLAY, through the sound server of $PULSE_SERVER, whose null sink "bench" runs at
RATE Hz. Each game is a press of Start and a press of the left answer button for every question,
0.8 s after it shows, when the cue before has ended. parec records the sink's monitor in 2 ms
fragments from before the first press, so the sink never starts for a cue; a sample's time is
its fragment's arrival less the samples that follow it in the fragment.

xtest: the measuring process itself sends the press through XTEST, and takes its time just
before; the X server delivers it at once. xdotool: the time is taken just before a new xdotool
process is started, as the earlier figures were, so it includes xdotool's own start.

Prints one line per press: the latency in ms (or "none"), the length heard in ms and the length
of the cue's sound in its file (the first to the last sample that is not silence), and "whole"
or "cut".
"""
import array
import ctypes
import os
import subprocess
import sys
import threading
import time
import wave

CHANNELS = 2


def now():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC)


def sound_ms(path):
    """The file's sound, first to last sample that is not silence, in ms."""
    with wave.open(path) as w:
        rate, frames = w.getframerate(), w.readframes(w.getnframes())
        width, channels = w.getsampwidth(), w.getnchannels()
    samples = array.array("h", frames) if width == 2 else array.array(
        "h", ((b - 128) << 8 for b in frames))
    loud = [i // channels for i, s in enumerate(samples) if abs(s) > 64]
    return (loud[-1] - loud[0] + 1) * 1000 / rate if loud else 0


class Monitor:
    """Records the null sink's monitor, keeping every sample with the time it arrived."""

    def __init__(self, rate):
        self.rate = rate
        self.process = subprocess.Popen(
            ["parec", "--device=bench.monitor", "--raw", "--format=s16le",
             f"--channels={CHANNELS}", f"--rate={rate}", "--latency-msec=2"],
            stdout=subprocess.PIPE)
        self.chunks = []
        self.thread = threading.Thread(target=self.read, daemon=True)
        self.thread.start()

    def read(self):
        out = self.process.stdout
        while True:
            data = os.read(out.fileno(), 4096)
            if not data:
                return
            self.chunks.append((now(), data))

    def close(self):
        self.process.terminate()
        self.process.wait()

    def loud_frames(self):
        """Every frame that is not silence: its time, and its place in the recording."""
        loud = []
        place = 0
        for arrived, data in self.chunks:
            samples = array.array("h", data[: len(data) - len(data) % (2 * CHANNELS)])
            frames = len(samples) // CHANNELS
            for k in range(frames):
                if any(abs(samples[k * CHANNELS + c]) > 64 for c in range(CHANNELS)):
                    loud.append((arrived - (frames - k) * 1_000_000_000 // self.rate, place + k))
            place += frames
        return loud


def game_window():
    """The game's window as it is now: the toolkit may replace the native window it started with,
    and a press sent to the one found first would then go nowhere."""
    return subprocess.run(
        ["timeout", "10", "xdotool", "search", "--sync", "--onlyvisible", "--class", "^sujikko$"],
        capture_output=True, text=True, check=True).stdout.split()[-1]


class XTest:
    """Presses through the XTEST extension from this process."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)

    def press(self, x, y):
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", game_window()],
                                  capture_output=True, text=True, check=True).stdout
        values = dict(line.split("=") for line in geometry.split())
        origin = int(values["X"]), int(values["Y"])
        self.xtst.XTestFakeMotionEvent(self.display, -1, origin[0] + x, origin[1] + y, 0)
        self.x11.XFlush(self.display)
        time.sleep(0.05)
        pressed = now()
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x11.XFlush(self.display)
        return pressed, None


class XdoTool:
    def press(self, x, y):
        window = game_window()
        pressed = now()
        # xdotool lingers after it has clicked, so it is waited for later.
        return pressed, subprocess.Popen(
            ["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"])


def main():
    how, program, games, rate, cues = (sys.argv[1], sys.argv[2], int(sys.argv[3]),
                                       int(sys.argv[4]), sys.argv[5])
    lengths = {name: sound_ms(os.path.join(cues, name)) for name in
               ("ata_a03.wav", "ta_ge_quiz_yes02.wav", "ta_ge_quiz_no02.wav")}
    monitor = Monitor(rate)
    game = subprocess.Popen([program], stderr=subprocess.DEVNULL)
    presses = []
    try:
        game_window()
        time.sleep(1.5)
        presser = XTest() if how == "xtest" else XdoTool()
        for _ in range(games):
            for index, (x, y) in enumerate([(120, 510)] + [(188, 376)] * 10):
                pressed, child = presser.press(x, y)
                presses.append((pressed, index == 0))
                time.sleep(0.9 if index > 0 else 0.7)
                if child is not None:
                    child.wait()
                # The next question shows 1 s after this answer; the start leaves 0.8 s too.
                time.sleep(1.8 - (now() - pressed) / 1e9 if index > 0 else
                           0.8 - (now() - pressed) / 1e9)
            # The end cue (up to two seconds) sounds out before the next Start.
            time.sleep(3.0)
        XdoTool().press(592, 44)[1].wait()
        status = game.wait(timeout=10)
        if status != 0:
            print(f"the game ended with status {status}", file=sys.stderr)
    finally:
        if game.poll() is None:
            game.kill()
        time.sleep(0.3)
        monitor.close()
    loud = monitor.loud_frames()
    ends = [pressed for pressed, _ in presses[1:]] + [presses[-1][0] + 950_000_000]
    for (pressed, start), end in zip(presses, ends):
        # A cue's sound lies within the second after its press, before the next press.
        heard = [(t, k) for t, k in loud if pressed <= t < min(end, pressed + 950_000_000)]
        if not heard:
            print("none 0 0 cut")
            continue
        # Its length in samples, as recorded: arrival times jitter by a fragment.
        span = (heard[-1][1] - heard[0][1] + 1) * 1000 / rate
        wanted = [lengths["ata_a03.wav"]] if start else [lengths["ta_ge_quiz_yes02.wav"],
                                                          lengths["ta_ge_quiz_no02.wav"]]
        closest = min(wanted, key=lambda w: abs(span - w))
        # Within a millisecond: a resampled edge may move the first or last sample over the
        # threshold of silence by a few samples, while a cue cut loses a buffer (10 ms or more).
        whole = abs(span - closest) <= 1.0
        print(f"{(heard[0][0] - pressed) / 1e6:.2f} {span:.1f} {closest:.1f} "
              f"{'whole' if whole else 'cut'}", flush=True)


if __name__ == "__main__":
    main()
