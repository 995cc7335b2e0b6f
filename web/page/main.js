// The page is the window: it draws what the core tells it, takes every press to the core, plays
// the cues and keeps the records. The places and styles come from the designed window's table.
import { loadCore } from "./core.js";
import {
    historyFile,
    historyFileName,
    readHistoryFile,
    readRecordFile,
    recordFileName,
    recordSize,
} from "./files.js";
import { Cues } from "./sound.js";
import { nextTask } from "./tasks.js";
import { Storage } from "./storage.js";
import { KeyboardPlayer } from "./keyboard.js";

const form = assets.form;
const byId = (id) => document.getElementById(id);
function fromBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) {
        bytes[i] = binary.charCodeAt(i);
    }
    return bytes;
}
// The kana faces from their bytes: a face so made is ready at once, and the first layout is in it.
for (const [family, data] of assets.fonts) {
    document.fonts.add(new FontFace(family, fromBase64(data)));
}
// The page's gzipped core, unpacked by the browser.
async function unpack(text) {
    const stream = new Blob([fromBase64(text)]).stream().pipeThrough(new DecompressionStream("gzip"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
}
const hex = (rgb) => "#" + rgb.toString(16).padStart(6, "0");
const designed = (name) => form.controls.find((c) => c.name === name);
// One of the table's spoken texts with its %1 and %2 filled in.
const said = (text, ...parts) => text.replace(/%([12])/g, (_, n) => parts[n - 1]);

const stage = byId("Form1");
const answers = [byId("Command3_0"), byId("Command3_1")];
const options = form.controls
    .filter((c) => c.kind === "option")
    .map((c) => byId(c.name).querySelector("input"));
const check = byId("Check1").querySelector("input");
const circle = byId("circleMark");
const cross = byId("crossMark");
const notice = byId("notice");
const eraseQuestion = byId("EraseQuestion");
const messageBox = byId("Message");
const cues = new Cues();

let clientWidth = form.narrowWidth;
let hintAbove = false;
let clockTimer = 0;
let wakeTimer = 0;
let storage = null;
let ended = false;

// What assistive tools hear: the region's text changes, and the same text twice is still new.
let noticeFlip = false;
let pendingNotice = null;
function announce(text) {
    // Within one step of the game the last word counts: a new best's words follow the score's.
    if (pendingNotice === null) {
        queueMicrotask(() => {
            noticeFlip = !noticeFlip;
            notice.textContent = pendingNotice + (noticeFlip ? "\u200b" : "");
            pendingNotice = null;
        });
    }
    pendingNotice = text;
}
const spoken = (caption) => caption.replace(/^\u3000+/, "");
let lastNumbers = "";
function announceNumbers() {
    const numbers = said(form.spoken.numbers, ...answers.map((a) => spoken(a.textContent)));
    if (numbers !== lastNumbers) {
        lastNumbers = numbers;
        announce(numbers);
    }
}

function fit() {
    const width = clientWidth;
    const height = form.clientHeight;
    // The viewport as laid out, which a phone's browser never widens to what overflows it.
    const roomWidth = document.documentElement.clientWidth;
    const roomHeight = document.documentElement.clientHeight;
    const scale = Math.min(roomWidth / width, roomHeight / height);
    stage.style.setProperty("--scale", String(scale));
    stage.style.setProperty("--client", String(width * form.twipsPerPixel));
    stage.style.left = `${Math.max(0, (roomWidth - width * scale) / 2)}px`;
    stage.style.top = `${Math.max(0, (roomHeight - height * scale) / 2)}px`;
    stage.classList.toggle("wide", width === form.wideWidth);
}

function placeLeftAnswer() {
    const [x, y] = hintAbove ? form.leftAbove : form.leftHome;
    answers[0].style.left = `calc(${x} * var(--tw))`;
    answers[0].style.top = `calc(${y} * var(--tw))`;
}

const view = {
    message: (text) => {
        byId("Label7").textContent = text;
        if (text !== "") {
            announce(text);
        }
    },
    questionNumber: (text) => {
        byId("Label12").textContent = text;
    },
    answerCaption: (i, text) => {
        answers[i].textContent = text;
        // The right number is the last of a new question's captions.
        if (i === 1) {
            lastNumbers = "";
            announceNumbers();
        }
    },
    answerColour: (i, rgb) => {
        answers[i].style.background = hex(rgb);
    },
    correctMark: (on) => {
        circle.classList.toggle("off", !on);
        if (on) {
            announce(form.spoken.correct);
        }
    },
    wrongMark: (on) => {
        cross.classList.toggle("off", !on);
        if (on) {
            announce(form.spoken.wrong);
        }
    },
    clockText: (text) => {
        byId("Command4").textContent = text;
    },
    clockRunning: (on) => {
        clearInterval(clockTimer);
        clockTimer = on ? setInterval(() => core.clockTick(), form.clockTickMs) : 0;
    },
    selectedMode: () => Math.max(0, options.findIndex((o) => o.checked)),
    playCue: (cue) => cues.play(cue),
    now: () => performance.now() / 1000,
    tickMs: () => Math.floor(performance.now()),
    wakeAfter: (ms) => {
        clearTimeout(wakeTimer);
        wakeTimer = setTimeout(() => core.wake(), ms);
    },
    epochSeconds: () => Date.now() / 1000,
    utcOffsetMinutes: () => -new Date().getTimezoneOffset(),
    jikanCaption: (text) => {
        byId("jikan").textContent = text;
    },
    jikanBackground: (rgb) => {
        byId("jikan").style.background = hex(rgb);
    },
    newBest: () => {
        announce(said(form.spoken.newBest, byId("Label7").textContent, byId("jikan").textContent.trim()));
    },
    namaeText: (text) => {
        byId("namae").textContent = text;
    },
    jikan1Caption: (i, text) => {
        byId(`jikan1_${i}`).textContent = text;
    },
    jikan1Background: (i, rgb) => {
        byId(`jikan1_${i}`).style.background = hex(rgb);
    },
    recordWrite: (bytes, newBest, unrounded) => {
        // A new best stands only where no tab kept a better one meanwhile, by the desktop's rule
        // (the time before rounding against the whole seconds found); an erase stands.
        const better = newBest
            ? (stored) => unrounded < core.recordSeconds(stored)
            : undefined;
        ++recordWrites;
        const r = result();
        if (r !== null) {
            r.record = { bytes, better };
        }
    },
    historyAppend: (line) => {
        result()?.lines.push(line);
    },
};

// What one step of the game asks to keep (a game's end: its record and its history line) is
// gathered and written at once; the page says it is writing while it does, for whoever waits for
// the records to stand.
let gathering = null;
let writing = 0;
let recordWrites = 0;
function result() {
    if (storage === null) {
        return null;
    }
    if (gathering === null) {
        const r = { record: null, lines: [] };
        gathering = r;
        ++writing;
        document.documentElement.dataset.saving = "1";
        // Once the core's call that made the step has returned with all its parts.
        queueMicrotask(() => {
            gathering = null;
            storage
                .putResult(r.record, r.lines)
                .then((kept) => {
                    if (r.record !== null && kept !== r.record.bytes) {
                        core.reload(kept);
                    }
                })
                .catch(() => {})
                .finally(() => {
                    if (--writing === 0) {
                        delete document.documentElement.dataset.saving;
                    }
                });
        });
    }
    return gathering;
}

// The start screen is drawn before anything waits, so it stands by the page's load event.
addEventListener("resize", fit);
document.title = form.title;
options[0].checked = true;
cross.classList.add("off");
byId("Label7").textContent = form.startMessage;
fit();
placeLeftAnswer();

// The start screen's first frame: a size observer is told as that frame is laid out, and a message
// to itself runs once it is painted. A hidden tab paints nothing and does not wait for it.
function firstFrame() {
    if (document.visibilityState === "hidden") {
        return Promise.resolve();
    }
    return new Promise((resolve) => {
        const observer = new ResizeObserver(() => {
            observer.disconnect();
            nextTask().then(resolve);
        });
        observer.observe(stage);
    });
}

// The core's bytes wait in a data block at the page's end, outside the script, which the browser
// then parses and compiles before the first frame without them.
await firstFrame();
const coreData = byId("CoreData");
const core = await loadCore(await unpack(coreData.textContent), view);
coreData.remove();
// After the start screen, well before a child's first press.
cues.make(core.cueCount(), (cue) => core.cue(cue));
core.create(Date.now());

function showMessage(text) {
    byId("MessageText").textContent = text;
    messageBox.showModal();
    messageBox.querySelector("button").focus();
}

function showSamples(i) {
    answers.forEach((button, i) => view.answerColour(i, designed(button.id).background));
    answers[0].textContent = form.samples[i][0];
    answers[1].textContent = form.samples[i][1];
    if (core.state() === "asking") {
        announceNumbers();
    }
}

function hint() {
    hintAbove = !hintAbove;
    placeLeftAnswer();
    announce(hintAbove ? form.spoken.hintAbove : form.spoken.hintHome);
}

function showRecordPanel() {
    clientWidth = check.checked ? form.wideWidth : form.narrowWidth;
    fit();
    if (check.checked) {
        announce(said(form.spoken.recordPanel, byId("jikan").textContent.trim(), byId("namae").textContent));
    }
}

function end() {
    if (ended) {
        return;
    }
    ended = true;
    cues.stop();
    clearInterval(clockTimer);
    clearTimeout(wakeTimer);
    window.close();
    // Where the browser keeps a tab the page did not open, the game closes within it.
    stage.hidden = true;
    byId("Finished").hidden = false;
    announce(designed("Command5").caption);
}

function download(name, bytes, type) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type }));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

async function exportRecords() {
    if (storage === null) {
        showMessage("この　ブラウザでは　きろくを　のこせません。");
        return;
    }
    const record = await storage.record();
    if (record.length > 0) {
        download(recordFileName, record, "application/octet-stream");
    }
    download(historyFileName, historyFile(core.historyHeader(), await storage.lines()),
        "text/tab-separated-values");
}

async function importRecords(files) {
    if (storage === null) {
        showMessage("この　ブラウザでは　きろくを　のこせません。");
        return;
    }
    let record = null;
    let lines = [];
    for (const file of files) {
        const isRecord = file.name.toLowerCase().endsWith(".rnk");
        // Sizes first, so that a file far larger than any of the game's is never read in whole.
        const bound = isRecord ? recordSize : core.historyBytesBound();
        const bytes = file.size <= bound ? new Uint8Array(await file.arrayBuffer()) : null;
        if (isRecord) {
            const read = bytes === null ? { error: "size" } : readRecordFile(bytes);
            if (read.error) {
                showMessage(`「${file.name}」は　きろくの　ファイルでは　ありません。\n（きろくの　ファイルは　12バイトです）\nなにも　かえませんでした。`);
                return;
            }
            record = read.record;
        } else {
            const read = bytes === null ? { error: "garbled" } : readHistoryFile(bytes, core);
            if (read.error) {
                showMessage(`「${file.name}」は　こわれているか、すうじっこの　きろくでは　ありません。\nなにも　かえませんでした。`);
                return;
            }
            lines = lines.concat(read.lines);
        }
    }
    const better = (stored, mine) => core.recordSeconds(mine) < core.recordSeconds(stored);
    await storage.takeIn(record, better, lines);
    core.reload(await storage.record());
    showMessage("きろくを　よみこみました。");
}

// What the keyboard player asks of the page.
const board = {
    questionWaits: () => core.state() === "asking",
    numbersStacked: () => hintAbove,
    pressAnswer: (i) => answers[i].click(),
    usable: (element) => {
        const control = element.closest(".ctl");
        return control !== null && getComputedStyle(control).visibility !== "hidden";
    },
};
const readingOrder = form.readingOrder.map((name) => {
    const element = byId(name);
    return element.querySelector("input") ?? element;
});
new KeyboardPlayer(readingOrder, board);

// The first press of any kind may start the sound: browsers let a page sound only from then on.
let pressed = false;
function firstPress() {
    cues.wake();
    if (!pressed) {
        pressed = true;
        navigator.storage?.persist?.().catch(() => {});
    }
}
for (const type of ["pointerdown", "keydown"]) {
    document.addEventListener(type, firstPress, true);
}
// A click never moves the focus, so a mouse player's page stays as it is; nor selects, nor opens
// a menu.
stage.addEventListener("mousedown", (e) => e.preventDefault());
document.addEventListener("contextmenu", (e) => e.preventDefault());
document.addEventListener("dblclick", (e) => e.preventDefault());

// The title banner, which does nothing on the desktop, takes the page to the full screen and back.
for (const name of ["Label4", "Label1", "Label13_0"]) {
    byId(name).addEventListener("click", () => {
        if (document.fullscreenElement) {
            document.exitFullscreen?.().catch(() => {});
        } else {
            document.documentElement.requestFullscreen?.().catch(() => {});
        }
    });
}
byId("Command1").addEventListener("click", () => core.start());
// A finger answers as it lifts, and the tap's own click after it is no second press; a palm or
// two fingers on both numbers answer once, as the game judges only the first.
let touchAnswerAt = -Infinity;
answers.forEach((button, i) => {
    button.addEventListener("pointerup", (e) => {
        if (e.pointerType === "touch") {
            touchAnswerAt = performance.now();
            core.answer(i);
        }
    });
    button.addEventListener("click", () => {
        if (performance.now() - touchAnswerAt > 500) {
            core.answer(i);
        }
    });
});
byId("Command6").addEventListener("click", hint);
byId("Command5").addEventListener("click", end);
byId("Command2").addEventListener("click", () => {
    eraseQuestion.showModal();
    eraseQuestion.querySelector('button[value="cancel"]').focus();
});
options.forEach((option, i) => option.addEventListener("click", () => showSamples(i)));
check.addEventListener("change", showRecordPanel);
// Which number a button shows, for whoever hears the buttons rather than sees them.
answers.forEach((button, i) => button.setAttribute("aria-description", form.spoken.answerDescriptions[i]));
byId("Export1").setAttribute("aria-label", `かきだす（${recordFileName}　と　${historyFileName}）`);
byId("Import1").setAttribute("aria-label", `よみこむ（${recordFileName}　か　${historyFileName}）`);
byId("Export1").addEventListener("click", () => exportRecords().catch(() => {}));
byId("Import1").addEventListener("click", () => byId("ImportFiles").click());
byId("ImportFiles").addEventListener("change", (e) => {
    const files = [...e.target.files];
    e.target.value = "";
    importRecords(files).catch(() => showMessage("ファイルを　よめませんでした。\nなにも　かえませんでした。"));
});

// The erase question: only OK erases; Escape and Cancel leave the record; the arrows do nothing.
eraseQuestion.addEventListener("keydown", (e) => {
    if (e.key in { ArrowLeft: 1, ArrowRight: 1, ArrowUp: 1, ArrowDown: 1 }) {
        e.preventDefault();
    }
});
eraseQuestion.querySelectorAll("button").forEach((button) =>
    button.addEventListener("click", () => {
        eraseQuestion.close();
        if (button.value === "ok") {
            core.erase();
        }
    }));
messageBox.querySelector("button").addEventListener("click", () => messageBox.close());


storage = await Storage.open();
if (storage === null) {
    core.load(new Uint8Array(0));
    showMessage("きろくの ファイルを ひらけません。\nこの ブラウザでは　きろくを　のこせません。\nきろくを　のこさずに　あそべます。");
} else {
    try {
        core.load(await storage.record());
        const today = Math.floor((Date.now() / 1000 + view.utcOffsetMinutes() * 60) / 86400);
        core.enterToday(await storage.lines(), today);
    } catch {
        core.load(new Uint8Array(0));
    }
    storage.onRecordChanged(() => {
        // A record read back from before this tab's own write would stand over it; that write
        // itself learns of a better one another tab kept.
        const since = recordWrites;
        storage
            .record()
            .then((bytes) => {
                if (recordWrites === since) {
                    core.reload(bytes);
                }
            })
            .catch(() => {});
    });
}
byId("Command1").focus({ preventScroll: true });
document.documentElement.dataset.ready = "1";

if (assets.site && "serviceWorker" in navigator && location.protocol.startsWith("http")) {
    navigator.serviceWorker.register("sw.js").catch(() => {});
}
