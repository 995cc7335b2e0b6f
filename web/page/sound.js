// The five cues through Web Audio. Each is decoded once the page has loaded, before it is needed; the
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

    // The cues' files, in SoundCue's order.
    decode(files) {
        const Offline = globalThis.OfflineAudioContext ?? globalThis.webkitOfflineAudioContext;
        if (Offline === undefined) {
            return;
        }
        // A context that never sounds decodes them, which a page may make before any press.
        const decoder = new Offline(1, 1, 44100);
        const decoded = files.map((file, cue) =>
            decoder.decodeAudioData(file.slice().buffer).then((buffer) => {
                this.buffers[cue] = buffer;
            }),
        );
        // Said on the page, for whoever waits to hear the first cue.
        Promise.all(decoded)
            .then(() => {
                document.documentElement.dataset.cues = "decoded";
            })
            .catch(() => {});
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
