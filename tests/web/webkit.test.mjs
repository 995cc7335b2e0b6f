// The one file in a Safari-class engine: Debian's WebKitGTK, its MiniBrowser driven through
// WebKitWebDriver on an X server of the test's own. WebDriver cannot fake the page's clock, so the
// game runs on the real one: ten answers and the page's pauses between them, some 12 s. The shot
// taken mid-game is kept in SUJIKKO_WEBKIT_SHOTS, where that is set, for a person to look at.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { accessSync, constants, existsSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { connect, createServer } from "node:net";
import { tmpdir } from "node:os";
import { delimiter, join } from "node:path";
// Not through browser.mjs, whose browser driver this test does without.
import { numberOf, oneFile } from "./page.mjs";


function onPath(name) {
    for (const dir of (process.env.PATH ?? "").split(delimiter)) {
        try {
            accessSync(join(dir, name), constants.X_OK);
            return join(dir, name);
        } catch {
            // not in this one
        }
    }
    return null;
}

const driver = onPath("WebKitWebDriver");
// The library's package puts the browser beside itself, in the architecture's own folder.
const miniBrowser =
    readdirSync("/usr/lib").map((arch) => join("/usr/lib", arch, "webkit2gtk-4.1", "MiniBrowser")).find((path) => existsSync(path)) ?? null;
const missing = [
    [driver, "WebKitWebDriver (webkit2gtk-driver)"],
    [miniBrowser, "WebKitGTK's MiniBrowser (libwebkit2gtk-4.1-0)"],
    [onPath("Xvfb"), "Xvfb"],
    [onPath("dbus-daemon"), "dbus-daemon"],
    [onPath("convert"), "convert (imagemagick)"],
].filter(([found]) => found === null).map(([, what]) => what);
const skip = missing.length > 0 ? `${missing.join(", ")} missing` : false;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(what, probe, timeoutMs = 20000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
        const value = await probe();
        if (value) {
            return value;
        }
        if (Date.now() > end) {
            throw new Error(`timed out waiting for ${what}`);
        }
        await sleep(50);
    }
}

async function freePort() {
    const server = createServer();
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    const { port } = server.address();
    await new Promise((resolve) => server.close(resolve));
    return port;
}

// An X server, a session bus and a home of the test's own, and no sound server: the cues are
// made and played into nothing.
async function ownEnvironment(work, children) {
    const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"], {
        stdio: ["ignore", "ignore", "ignore", "pipe"],
    });
    children.push(xvfb);
    let written = "";
    xvfb.stdio[3].on("data", (d) => (written += d));
    const display = await until("Xvfb's display", () => /\n/.test(written) && written.trim(), 10000);
    // The number is written before the server takes connections.
    await until("Xvfb to take connections", () =>
        new Promise((resolve) => {
            const socket = connect(`/tmp/.X11-unix/X${display}`);
            socket.on("connect", () => socket.end() && resolve(true));
            socket.on("error", () => resolve(false));
        }), 10000);
    const bus = join(work, "bus");
    children.push(spawn("dbus-daemon", ["--session", "--nofork", "--nopidfile", `--address=unix:path=${bus}`], { stdio: "ignore" }));
    await until("the session bus", () => new Promise((resolve) => connect(bus).on("connect", function () {
        this.end();
        resolve(true);
    }).on("error", () => resolve(false))), 10000);
    writeFileSync(join(work, "alsa.conf"), "pcm.!default { type null }\n");
    const home = join(work, "home");
    const env = {
        PATH: process.env.PATH,
        DISPLAY: `:${display}`,
        DBUS_SESSION_BUS_ADDRESS: `unix:path=${bus}`,
        HOME: home,
        XDG_CONFIG_HOME: join(home, ".config"),
        XDG_DATA_HOME: join(home, ".local/share"),
        XDG_CACHE_HOME: join(home, ".cache"),
        XDG_RUNTIME_DIR: work,
        PULSE_SERVER: `unix:${join(work, "no-server")}`,
        ALSA_CONFIG_PATH: join(work, "alsa.conf"),
        TZ: "Asia/Tokyo",
    };
    return env;
}

// WebDriver classic over fetch, as much of it as the test needs.
class Session {
    static async start(port) {
        const base = `http://127.0.0.1:${port}`;
        const capabilities = { alwaysMatch: { "webkitgtk:browserOptions": { binary: miniBrowser, args: ["--automation"] } } };
        const started = await until("WebKitWebDriver", () =>
            fetch(`${base}/status`).then((r) => r.ok, () => false), 10000).then(() =>
            Session.call(`${base}/session`, "POST", { capabilities }));
        return new Session(`${base}/session/${started.sessionId}`);
    }

    static async call(url, method, body) {
        const response = await fetch(url, {
            method,
            headers: { "Content-Type": "application/json" },
            body: body === undefined ? undefined : JSON.stringify(body),
        });
        const answer = await response.json();
        if (!response.ok) {
            throw new Error(`${method} ${url}: ${JSON.stringify(answer.value)}`);
        }
        return answer.value;
    }

    constructor(url) {
        this.url = url;
    }

    call(method, path, body) {
        return Session.call(this.url + path, method, body);
    }

    // `script` is a function's body; a promise it returns is waited for.
    run(script, ...args) {
        return this.call("POST", "/execute/sync", { script, args });
    }

    text(id) {
        return this.run("return document.getElementById(arguments[0]).textContent", id);
    }

    // A click as WebDriver gives it: the pointer moved to the element's middle, pressed and let go.
    async click(selector) {
        const element = await this.call("POST", "/element", { using: "css selector", value: selector });
        await this.call("POST", `/element/${Object.values(element)[0]}/click`, {});
    }

    async open(url) {
        await this.call("POST", "/url", { url });
        await this.ready();
    }

    async reload() {
        await this.call("POST", "/refresh", {});
        await this.ready();
    }

    async ready() {
        await until("html[data-ready]", () => this.run("return document.documentElement.dataset.ready === '1'"));
    }

    async screenshot(file) {
        writeFileSync(file, Buffer.from(await this.call("GET", "/screenshot"), "base64"));
    }

    end() {
        return this.call("DELETE", "");
    }
}

// What WebKit painted, as the screen shows it: the answers' yellow and the form's green beside them.
async function paintedMidGame(session, file) {
    await session.screenshot(file);
    const box = await session.run("const r = document.getElementById('Command3_0').getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom].map(Math.round)");
    const pixel = (x, y) => execFileSync("convert", [file, "-format", `%[hex:u.p{${x},${y}}]`, "info:"], { encoding: "utf8" }).trim().slice(0, 6);
    assert.equal(pixel(box[0] + 6, box[1] + 6), "FFFF00", "the left answer");
    assert.equal(pixel(box[0] - 6, box[3] - 6), "008000", "the form beside it");
}

const marks = "return ['circleMark', 'crossMark'].map((id) => !document.getElementById(id).classList.contains('off'))";

test("WebKit opens the one file to the start screen, plays a whole game and keeps the best across a reload", { skip }, async () => {
    const work = mkdtempSync(join(tmpdir(), "sujikko-webkit-"));
    const children = [];
    let session = null;
    try {
        const env = await ownEnvironment(work, children);
        const port = await freePort();
        children.push(spawn(driver, [`--port=${port}`], { env, stdio: "ignore" }));
        session = await Session.start(port);
        await session.open(oneFile);

        const start = await session.run(`
            const ids = ["Command1", "Command2", "Command5", "Command6", "Option1_0", "Option1_1", "Option1_2", "Option1_3", "Check1", "Label7", "Command3_0", "Command3_1"];
            return {
                captions: Object.fromEntries(ids.map((id) => [id, document.getElementById(id).textContent])),
                faces: [...document.fonts].map((f) => f.status),
                message: document.getElementById("Message").open,
                record: document.getElementById("jikan").textContent,
            };`);
        assert.deepEqual(start.captions, {
            Command1: "スタート",
            Command2: "けす",
            Command5: "おしまい",
            Command6: "ヒント",
            Option1_0: "２０まで",
            Option1_1: "１００まで",
            Option1_2: "３けた",
            Option1_3: "４けた",
            Check1: "きろくの　らんを　みる",
            Label7: "「スタート」ボタンをおしましょう！",
            Command3_0: "１２",
            Command3_1: "　９",
        });
        assert.ok(start.faces.length > 0 && start.faces.every((s) => s === "loaded"), `the kana faces: ${start.faces}`);
        // Nothing refused: no storage message stands over the start screen.
        assert.equal(start.message, false);
        await until("the cues", () => session.run("return document.documentElement.dataset.cues === 'made'"));
        // What the game throws, from the presses' handlers and their promises, and the cues with them.
        await session.run(`
            globalThis.thrown = [];
            addEventListener("error", (e) => thrown.push(e.message));
            addEventListener("unhandledrejection", (e) => thrown.push(String(e.reason)));`);

        await session.click("#Command1");
        const asked = new Set();
        for (let q = 1; q <= 10; ++q) {
            // The next question stands once the last answer's mark is gone.
            await until(`question ${q}`, () => session.run(marks).then(([circle, cross]) => !circle && !cross));
            const [number, ...shown] = await session.run("return ['Label12', 'Command3_0', 'Command3_1'].map((id) => document.getElementById(id).textContent)");
            assert.match(number, new RegExp(`^（\\s*${q}\\s*）$`));
            const [left, right] = shown.map(numberOf);
            assert.notEqual(left, right);
            asked.add(`${left} ${right}`);
            if (q === 5) {
                await paintedMidGame(session, join(process.env.SUJIKKO_WEBKIT_SHOTS ?? work, "webkit-mid-game.png"));
            }
            await session.click(`#Command3_${right > left ? 1 : 0}`);
            assert.deepEqual(await session.run(marks), [true, false], `question ${q}'s circle`);
        }
        // Ten questions up to 20 all alike would be a page that never drew the next one.
        assert.ok(asked.size > 1, [...asked].join(", "));
        await until("the score", () => session.text("Label7").then((t) => t === "１００てん　おめでとう！"));
        const best = await session.text("jikan");
        assert.match(best, /^\s*\d+:\d\d\s*$/);
        assert.notEqual(best, start.record, "a new best");
        assert.deepEqual(await session.run("return thrown"), []);

        // Once the page has written the game down, which a reload would cut short.
        await until("the game written", () => session.run("return document.documentElement.dataset.saving === undefined"));
        await session.reload();
        assert.equal(await session.run('return document.getElementById("Message").open'), false);
        assert.equal(await session.text("jikan"), best);
        assert.match(await session.text("namae"), /^\d{4}\/\d\d\/\d\d$/);
    } finally {
        await session?.end().catch(() => {});
        for (const child of children.reverse()) {
            child.kill();
        }
        rmSync(work, { recursive: true, force: true });
    }
});
