// The browser edition's core under node against the desktop's own build: the same games from the
// same seed tell the page what they tell the window, and leave the same record and history bytes.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { numberOf } from "./page.mjs";

const web = process.env.SUJIKKO_WEB_BUILD;
const desktopGames = process.env.SUJIKKO_DESKTOP_GAMES;
const { loadCore } = await import(join(web, "core.js"));
const files = await import(join(web, "files.js"));
const wasm = readFileSync(join(web, "core.wasm"));

// 2026-12-25 05:00:00 UTC, 14:00 in Japan.
const epoch = 1798174800;

// A page whose clock is moved by hand, which writes down what it is told as the desktop tool does.
async function scriptedPage(seed) {
    const trace = [];
    const stored = { record: new Uint8Array(0), lines: [] };
    const numbers = [0, 0];
    let ms = 1000;
    let pending = 0;
    const say = (...fields) => trace.push(fields.join("\t"));
    const page = {
        message: (t) => say("message", t),
        questionNumber: (t) => say("question_number", t),
        answerCaption: (i, t) => {
            numbers[i] = numberOf(t);
            say("answer_caption", i, t);
        },
        answerColour: (i, rgb) => say("answer_colour", i, rgb),
        correctMark: (on) => say("correct_mark", on ? 1 : 0),
        wrongMark: (on) => say("wrong_mark", on ? 1 : 0),
        clockText: (t) => say("clock_text", t),
        clockRunning: (on) => say("clock_running", on ? 1 : 0),
        selectedMode: () => 1,
        playCue: (cue) => say("play_cue", cue),
        now: () => ms / 1000,
        tickMs: () => ms,
        wakeAfter: (after) => {
            pending = after;
        },
        epochSeconds: () => epoch,
        utcOffsetMinutes: () => 540,
        jikanCaption: (t) => say("jikan_caption", t),
        jikanBackground: (rgb) => say("jikan_background", rgb),
        namaeText: (t) => say("namae_text", t),
        jikan1Caption: (i, t) => say("jikan1_caption", i, t),
        jikan1Background: (i, rgb) => say("jikan1_background", i, rgb),
        newBest: () => say("new_best"),
        recordWrite: (bytes) => {
            stored.record = bytes;
        },
        historyAppend: (line) => stored.lines.push(line),
    };
    const core = await loadCore(wasm, page);
    core.create(seed);
    core.load(stored.record);
    const play = (script) => {
        if (script === "erase") {
            core.erase();
            return;
        }
        const [answers, delay] = script.split("@");
        core.start();
        for (const a of answers) {
            if (a === "t") {
                while (core.state() === "asking") {
                    ms += pending;
                    core.wake();
                }
            } else {
                ms += Number(delay);
                core.clockTick();
                const larger = numbers[1] > numbers[0] ? 1 : 0;
                core.answer(a === "r" ? larger : 1 - larger);
            }
            while (core.state() === "showing") {
                ms += pending;
                core.wake();
            }
        }
    };
    return { core, trace, stored, play };
}

function desktop(seed, scripts) {
    const folder = mkdtempSync(join(tmpdir(), "sujikko-desktop-"));
    try {
        const trace = execFileSync(desktopGames, [folder, String(seed), String(epoch), ...scripts], {
            env: { ...process.env, TZ: "JST-9" },
            encoding: "utf8",
        });
        return {
            trace: trace.split("\n").filter((line) => line !== ""),
            record: readFileSync(join(folder, files.recordFileName)),
            history: readFileSync(join(folder, files.historyFileName)),
        };
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
}

const runs = [
    { name: "a perfect game, then a faster one", seed: 42, scripts: ["rrrrrrrrrr@1500", "rrrrrrrrrr@700"] },
    { name: "a slower perfect game keeps the best", seed: 7, scripts: ["rrrrrrrrrr@800", "rrrrrrrrrr@1900"] },
    {
        name: "wrong answers and timeouts, an erase, then a perfect game",
        seed: 2027,
        scripts: ["rwrrtrrrrw@1200", "tttttttttt@0", "erase", "rrrrrrrrrr@2500"],
    },
    { name: "six perfect games fill and push today's five", seed: 5, scripts: [600, 900, 700, 1100, 800, 650].map((d) => `rrrrrrrrrr@${d}`) },
];

test("the same games tell the page what they tell the window and write the desktop's bytes", async () => {
    for (const run of runs) {
        const browser = await scriptedPage(run.seed);
        run.scripts.forEach(browser.play);
        const desk = desktop(run.seed, run.scripts);
        assert.deepEqual(browser.trace, desk.trace, run.name);
        assert.deepEqual(Buffer.from(browser.stored.record), desk.record, run.name);
        const history = files.historyFile(browser.core.historyHeader(), browser.stored.lines);
        assert.deepEqual(Buffer.from(history), desk.history, run.name);
    }
});

test("the desktop's files read back, and garbled or odd-sized ones are refused", async () => {
    const { core, play, stored } = await scriptedPage(3);
    play("rrrrrrrrrr@900");
    play("rrwrrrrrrr@900");
    const good = files.historyFile(core.historyHeader(), stored.lines);
    assert.deepEqual(files.readHistoryFile(good, core).lines, stored.lines);
    assert.deepEqual(files.readHistoryFile(files.historyFile(core.historyHeader(), []), core).lines, []);
    // A desktop history begun before the numbers were kept keeps its first header for good.
    const olderHeader = core.historyHeader().split("\t").slice(0, 10).join("\t");
    assert.deepEqual(files.readHistoryFile(files.historyFile(olderHeader, stored.lines), core).lines, stored.lines);
    const text = new TextDecoder().decode(good);
    const encoder = new TextEncoder();
    const garbled = {
        "no header": text.slice(text.indexOf("\n") + 1),
        "a torn last line": text.slice(0, -7),
        "a changed score": text.replace("\t100\t", "\t90\t"),
        "a line of another program": text + "<script>alert(1)</script>\n",
        "an overlong line": text + "x".repeat(5000) + "\n",
    };
    for (const [name, bad] of Object.entries(garbled)) {
        assert.equal(files.readHistoryFile(encoder.encode(bad), core).error, "garbled", name);
    }
    assert.equal(files.readHistoryFile(new Uint8Array([0xff, 0xfe, 0x0a]), core).error, "garbled");

    assert.deepEqual(files.readRecordFile(stored.record).record, stored.record);
    for (const size of [0, 11, 13]) {
        assert.equal(files.readRecordFile(new Uint8Array(size)).error, "size", `${size} bytes`);
        assert.equal(core.recordSeconds(new Uint8Array(size)), -1, `${size} bytes`);
    }
    assert.equal(core.recordSeconds(new Uint8Array(12)), 3600, "no time stored counts as an hour");
});

test("the clock text is the desktop's, and a history stamp takes the page's offset from UTC", async () => {
    const { core } = await scriptedPage(1);
    for (const [seconds, shown] of [[0, "0:00"], [65, "1:05"], [599, "9:59"], [754, "2:34"], [3600, "0:00"]]) {
        assert.equal(core.clockText(seconds), shown, `${seconds} s`);
    }
    const cases = [
        [540, "2026-12-25T14:00:00+09:00"],
        [0, "2026-12-25T05:00:00+00:00"],
        [-300, "2026-12-25T00:00:00-05:00"],
        [-330, "2026-12-24T23:30:00-05:30"],
        [345, "2026-12-25T10:45:00+05:45"],
    ];
    for (const [offset, stamp] of cases) {
        assert.equal(core.historyTimestamp(epoch, offset), stamp, `offset ${offset}`);
    }
});

test("the core makes every cue sample for sample as the desktop's WAV files hold it", async () => {
    const { core } = await scriptedPage(1);
    const names = ["ata_a03.wav", "ta_ge_quiz_yes02.wav", "ta_ge_quiz_no02.wav", "muci_fan_10.wav", "ata_a10.wav"];
    assert.equal(core.cueCount(), names.length);
    names.forEach((name, index) => {
        // 16-bit mono PCM, its samples after the 44-byte header.
        const wav = readFileSync(join(process.env.SUJIKKO_DESKTOP_CUES, name));
        const { rate, samples } = core.cue(index);
        assert.equal(rate, wav.readUInt32LE(24), name);
        assert.equal(samples.length, (wav.length - 44) / 2, name);
        const differing = samples.filter((v, i) => v !== wav.readInt16LE(44 + 2 * i));
        assert.equal(differing.length, 0, `${name}: samples that differ from the desktop's`);
    });
});

// The date field's bytes are Windows-932's, and the core carries that code page as a table of its
// own: a record from a Windows machine must show in the page exactly as on the desktop. Every lead
// byte with trail bytes spread over its row, the single bytes, and what shows as the geta mark.
test("a record's Windows-932 date shows as the desktop shows it", async () => {
    const fields = [];
    for (let lead = 0x81; lead <= 0xfc; lead++) {
        if (lead >= 0xa0 && lead < 0xe0) continue;
        const pairs = [];
        for (let j = 0; j < 5; j++) {
            const column = (lead * 37 + j * 41) % 188;
            pairs.push(lead, column < 0x3f ? 0x40 + column : 0x41 + column);
        }
        fields.push(pairs);
    }
    fields.push([0x80, 0xa0, 0xa1, 0xb1, 0xdf, 0xfd, 0xfe, 0xff, 0x20, 0x20]);
    fields.push([0x32, 0x30, 0x09, 0x7f, 0x01, 0x82, 0x2f, 0x31, 0x32, 0x82]);
    for (const field of fields) {
        const record = Uint8Array.from([...field, 0xf2, 0x02]);
        const folder = mkdtempSync(join(tmpdir(), "sujikko-date-"));
        try {
            writeFileSync(join(folder, files.recordFileName), record);
            const desk = execFileSync(desktopGames, [folder, "1", String(epoch)], { encoding: "utf8" });
            const { core, trace } = await scriptedPage(1);
            core.load(record);
            const shown = (lines) => lines.filter((line) => line.startsWith("namae_text\t")).at(-1);
            const hex = Buffer.from(field).toString("hex");
            assert.equal(shown(trace), shown(desk.split("\n")), hex);
        } finally {
            rmSync(folder, { recursive: true, force: true });
        }
    }
});
