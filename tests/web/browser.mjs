// The browser edition in Debian's chromium and firefox-esr, driven by playwright-core: each page in a
// profile of its own, its clock faked and moved by hand, so that a game takes no real time.
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import { createRequire } from "node:module";
import { chromium, firefox } from "playwright-core";
import { numberOf, oneFile } from "./page.mjs";

export { numberOf, oneFile } from "./page.mjs";

export const web = process.env.SUJIKKO_WEB_BUILD;
export const desktopGames = process.env.SUJIKKO_DESKTOP_GAMES;
// 2026-12-25 05:00:00 UTC, when every test's page starts, its clock then standing still.
export const startMs = 1798174800000;

const executablePath = execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();

const common = { headless: true, viewport: { width: 925, height: 568 }, timezoneId: "Asia/Tokyo", locale: "ja-JP", acceptDownloads: true };

export async function browserProfile(options = {}) {
    const profile = mkdtempSync(join(tmpdir(), "sujikko-chromium-"));
    return driven(profile, () =>
        chromium.launchPersistentContext(profile, {
            executablePath,
            args: ["--no-sandbox", "--autoplay-policy=no-user-gesture-required"],
            ...common,
            ...options,
        }));
}

// Debian's firefox-esr, over WebDriver BiDi. Playwright asks every new page of it to emulate the
// preferred colour scheme, which this ESR's BiDi does not know yet; the page asks nothing of the
// scheme, so that one command is answered here as done instead of failing the launch.
const transport = createRequire(import.meta.url)("playwright-core/lib/coreBundle").server.WebSocketTransport.prototype;
const send = transport.send;
transport.send = function (message) {
    if (message.method === "emulation.setMediaFeaturesOverride") {
        queueMicrotask(() => this.onmessage?.({ type: "success", id: message.id, result: {} }));
        return;
    }
    send.call(this, message);
};

export async function firefoxProfile(options = {}) {
    const profile = mkdtempSync(join(tmpdir(), "sujikko-firefox-"));
    return driven(profile, () =>
        firefox.launchPersistentContext(profile, {
            channel: "moz-firefox",
            executablePath: "/usr/bin/firefox-esr",
            env: { ...process.env, HOME: profile, MOZ_HEADLESS: "1" },
            ...common,
            ...options,
        }));
}

async function driven(profile, launch) {
    const browser = {
        context: await launch(),
        async page(url = oneFile) {
            const context = browser.context;
            const page = context.pages().find((p) => p.url() === "about:blank") ?? (await context.newPage());
            await page.clock.install({ time: startMs });
            await page.clock.pauseAt(startMs);
            await page.goto(url);
            await page.waitForSelector("html[data-ready]");
            return page;
        },
        // The browser closed and opened again on the same profile, as on another day.
        async restart() {
            await browser.context.close();
            browser.context = await launch();
        },
        async close() {
            await browser.context.close();
            rmSync(profile, { recursive: true, force: true });
        },
    };
    return browser;
}

// The two files the record panel's export gives, by name.
export async function exported(page) {
    await page.check("#Check1 input");
    const taken = [];
    const both = new Promise((resolve) => {
        page.on("download", (d) => {
            taken.push(d);
            if (taken.length === 2) {
                resolve();
            }
        });
    });
    await page.click("#Export1");
    await both;
    const files = {};
    for (const d of taken) {
        files[d.suggestedFilename()] = readFileSync(await d.path());
    }
    return files;
}

export async function captions(page) {
    return page.evaluate(() => [0, 1].map((i) => document.getElementById(`Command3_${i}`).textContent));
}

export async function text(page, id) {
    return page.evaluate((name) => document.getElementById(name).textContent, id);
}

export const clickStart = (page) => page.click("#Command1");
export const clickAnswer = (page, i) => page.click(`#Command3_${i}`);

// Once the page has written down what it was asked to keep.
export async function written(page) {
    await page.waitForSelector("html:not([data-saving])", { state: "attached" });
}

// A reload once the page's records stand, as a child's next visit comes long after the last press.
export async function reloadWritten(page) {
    await written(page);
    await page.reload();
    await page.waitForSelector("html[data-ready]");
}

// Plays one game: `script` a letter a question (r right, w wrong, t timeout), each answer given
// `delayMs` after its question shows, through `press(page, index)`.
export async function playGame(page, start, press, script, delayMs) {
    await start(page);
    for (const a of script) {
        if (a === "t") {
            // The limit, and a little for the timer that checks it again.
            await page.clock.runFor(10100);
        } else {
            await page.clock.runFor(delayMs);
            const [left, right] = (await captions(page)).map(numberOf);
            const larger = right > left ? 1 : 0;
            await press(page, a === "r" ? larger : 1 - larger);
        }
        await page.clock.runFor(1000);
    }
}

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".png": "image/png", ".webmanifest": "application/manifest+json" };

// A static web host on this machine for the site's folder, which `serve.folder` may change
// between requests, as a host does when a new build is put on it.
export async function serve(folder) {
    const served = { folder };
    const server = createServer((request, response) => {
        const path = new URL(request.url, "http://localhost").pathname;
        const file = join(served.folder, normalize(path === "/" ? "/index.html" : path));
        if (!file.startsWith(served.folder) || !existsSync(file)) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { "Content-Type": types[extname(file)] ?? "application/octet-stream" }).end(readFileSync(file));
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    served.url = `http://127.0.0.1:${server.address().port}/`;
    served.close = () => new Promise((resolve) => server.close(resolve));
    return served;
}
