// Loads the game's core, compiled to WebAssembly from the desktop's own sources, and lends it the
// page: `page` receives what the game does (texts as strings) and answers what it asks.
const utf8 = new TextDecoder();
const utf8Encoder = new TextEncoder();

// The core writes nothing to a file or a console: every call of the system interface fails
// as a system without it would, and the core goes on.
const noSystem = new Proxy({}, { get: () => () => 52 });

export async function loadCore(wasmBytes, page) {
    let memory;
    const text = (ptr, size) => utf8.decode(new Uint8Array(memory.buffer, ptr, size));
    const bytes = (ptr, size) => new Uint8Array(memory.buffer, ptr, size).slice();
    const imports = {
        page: {
            message: (p, n) => page.message(text(p, n)),
            question_number: (p, n) => page.questionNumber(text(p, n)),
            answer_caption: (i, p, n) => page.answerCaption(i, text(p, n)),
            answer_colour: (i, rgb) => page.answerColour(i, rgb >>> 0),
            correct_mark: (on) => page.correctMark(on !== 0),
            wrong_mark: (on) => page.wrongMark(on !== 0),
            clock_text: (p, n) => page.clockText(text(p, n)),
            clock_running: (on) => page.clockRunning(on !== 0),
            selected_mode: () => page.selectedMode(),
            play_cue: (cue) => page.playCue(cue),
            now: () => page.now(),
            tick_ms: () => page.tickMs() >>> 0,
            wake_after: (ms) => page.wakeAfter(ms),
            epoch_seconds: () => page.epochSeconds(),
            utc_offset_minutes: () => page.utcOffsetMinutes(),
            jikan_caption: (p, n) => page.jikanCaption(text(p, n)),
            jikan_background: (rgb) => page.jikanBackground(rgb >>> 0),
            namae_text: (p, n) => page.namaeText(text(p, n)),
            jikan1_caption: (i, p, n) => page.jikan1Caption(i, text(p, n)),
            jikan1_background: (i, rgb) => page.jikan1Background(i, rgb >>> 0),
            new_best: () => page.newBest(),
            record_write: (p, n, newBest, unrounded) =>
                page.recordWrite(bytes(p, n), newBest !== 0, unrounded),
            history_append: (p, n) => page.historyAppend(text(p, n)),
        },
        wasi_snapshot_preview1: noSystem,
    };
    const { instance } = await WebAssembly.instantiate(wasmBytes, imports);
    const core = instance.exports;
    memory = core.memory;
    core._initialize();

    const put = (data) => {
        const size = Math.min(data.length, core.inbox_size());
        new Uint8Array(memory.buffer, core.inbox(), size).set(data.subarray(0, size));
        return data.length;
    };
    const out = (size) => text(core.outbox(), size);

    return {
        create: (seed) => core.game_create(seed),
        load: (record) => core.game_load(put(record)),
        reload: (record) => core.game_reload(put(record)),
        erase: () => core.game_erase(),
        // Today's five from the kept history; `today` in local days since 1970.
        enterToday: (lines, today) => {
            for (const line of lines) {
                core.game_enter_today(put(utf8Encoder.encode(line)), today);
            }
            core.game_today_entered();
        },
        start: () => core.game_start(),
        answer: (index) => core.game_answer(index),
        wake: () => core.game_wake(),
        clockTick: () => core.game_clock_tick(),
        // "idle", "asking" or "showing".
        state: () => ["idle", "asking", "showing"][core.game_state()],
        clockText: (seconds) => out(core.clock_text(seconds)),
        recordSeconds: (record) => core.record_seconds(put(record)),
        historyHeader: () => out(core.history_header()),
        historyHeaderValid: (line) =>
            core.history_header_valid(put(utf8Encoder.encode(line))) === 1,
        historyBytesBound: () => core.history_bytes_bound(),
        historyValid: (line) => core.history_valid(put(utf8Encoder.encode(line))) === 1,
        historyTimestamp: (when, offset) => out(core.history_timestamp(when, offset)),
        cueCount: () => core.cue_count(),
        // The cue's 16-bit samples and their rate. The samples are a view of the core's memory,
        // to be read before the core is called again: a call that grows that memory empties it.
        cue: (index) => {
            const at = core.cue_make(index);
            return { rate: core.cue_rate(), samples: new Int16Array(memory.buffer, at, core.cue_length()) };
        },
    };
}
