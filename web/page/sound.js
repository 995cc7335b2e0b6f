import { nextTask } from "./tasks.js";

// The five cues through Web Audio. Each is made once the page has loaded, before it is needed; the
// context that plays them waits for the first press, as browsers let a page sound only from then
// on, and a cue starts whole within the press that asked for it. As on the desktop, a cue asked
// for while another sounds is dropped.
export class Cues {
    constructor() {
        this.context = null;
        this.buffers = [];
        this.until = 0;
        this.source = null;
    }

    // Each cue made by the core in a task of its own once the page has loaded, so that no long
    // task stands between a child's first press and its answer. `make(cue)` gives the cue's
    // 16-bit samples and rate, in SoundCue's order.
    async make(count, make) {
        const Offline = globalThis.OfflineAudioContext ?? globalThis.webkitOfflineAudioContext;
        if (globalThis.AudioBuffer === undefined && Offline === undefined) {
            return;
        }
        for (let cue = 0; cue < count; ++cue) {
            await nextTask();
            const { rate, samples } = make(cue);
            const options = { length: samples.length, sampleRate: rate, numberOfChannels: 1 };
            let buffer;
            try {
                buffer = new AudioBuffer(options);
            } catch {
                // An older browser's buffers come only from a context: one that never sounds.
                buffer = new Offline(1, 1, rate).createBuffer(1, samples.length, rate);
            }
            // As Web Audio reads 16-bit samples from a file: in [-1, 1).
            const channel = buffer.getChannelData(0);
            for (let i = 0; i < samples.length; ++i) {
                channel[i] = samples[i] / 32768;
            }
            this.buffers[cue] = buffer;
        }
        // Said on the page, for whoever waits to hear the first cue.
        document.documentElement.dataset.cues = "made";
    }

    // From within a press's own event.
    wake() {
        if (this.context !== null) {
            if (this.context.state === "suspended") {
                this.context.resume().catch(() => {});
            }
            return;
        }
        const Context = globalThis.AudioContext ?? globalThis.webkitAudioContext;
        if (Context === undefined) {
            return;
        }
        try {
            this.context = new Context();
        } catch {
            this.context = null;
        }
    }

    sounding() {
        return this.context !== null && this.context.currentTime < this.until;
    }

    play(cue) {
        const buffer = this.buffers[cue];
        if (this.context === null || buffer === undefined || this.sounding()) {
            return;
        }
        const source = this.context.createBufferSource();
        source.buffer = buffer;
        source.connect(this.context.destination);
        source.start();
        this.source = source;
        this.until = this.context.currentTime + buffer.duration;
        source.onended = () => {
            if (this.source === source) {
                this.source = null;
                this.until = 0;
            }
        };
    }

    stop() {
        if (this.source !== null) {
            this.source.stop();
            this.source = null;
        }
        this.until = 0;
    }
}
