// The site in two tabs of one browser: a new best from one reaches the other as it stands, and a
// tab closed while its game's result is being written leaves the result whole or not at all.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { browserProfile, clickAnswer, clickStart, playGame, serve, text, web, written } from "./browser.mjs";

const shows = (page, id, value) => page.waitForFunction(([name, v]) => document.getElementById(name).textContent === v, [id, value]);

// What the page keeps, read from its database as another tab would.
const kept = (page) =>
    page.evaluate(
        () =>
            new Promise((resolve, reject) => {
                const opening = indexedDB.open("sujikko");
                opening.onerror = () => reject(opening.error);
                opening.onsuccess = () => {
                    const t = opening.result.transaction(["records", "history"], "readonly");
                    const record = t.objectStore("records").get("73582.rnk");
                    const lines = t.objectStore("history").getAll();
                    t.oncomplete = () => {
                        opening.result.close();
                        resolve({ recordBytes: record.result?.length ?? 0, lines: lines.result.length });
                    };
                };
            }),
    );

test("a new best from one tab shows in the other at once, and both tabs' games are kept", async () => {
    const server = await serve(join(web, "site"));
    const browser = await browserProfile();
    try {
        const first = await browser.page(server.url);
        const second = await browser.page(server.url);
        await second.check("#Check1 input");
        const none = await text(second, "jikan");
        // The tab played in is the one in front, as a child's is: a tab behind is given a frame
        // a second, which every click waits for.
        await first.bringToFront();
        await playGame(first, clickStart, clickAnswer, "rrrrrrrrrr", 1500);
        assert.equal(await text(first, "jikan"), "0:25");
        // The other tab, idle, hears of it without a reload, and does not mark it as its own.
        await shows(second, "jikan", "0:25");
        assert.notEqual(none, "0:25");
        assert.equal(await text(second, "namae"), "2026/12/25");
        assert.equal(await second.$eval("#jikan", (e) => getComputedStyle(e).backgroundColor), "rgb(255, 255, 255)");
        // And back again, with a faster game from the second.
        await second.bringToFront();
        await playGame(second, clickStart, clickAnswer, "rrrrrrrrrr", 1000);
        assert.equal(await text(second, "jikan"), "0:20");
        await shows(first, "jikan", "0:20");

        for (const page of [first, second]) {
            await page.reload();
            await page.waitForSelector("html[data-ready]");
            assert.equal(await text(page, "jikan"), "0:20");
            assert.deepEqual(await page.evaluate(() => [0, 1, 2].map((i) => document.getElementById(`jikan1_${i}`).textContent)), ["0:20", "0:25", "3:00"], "today's five from both games");
        }
        assert.deepEqual(await kept(first), { recordBytes: 12, lines: 2 });
    } finally {
        await browser.close();
        await server.close();
    }
});

// A page whose reads of the record, while `holdReads` is set, come back only when `releaseReads()`
// is called: a read begun before the tab's own write that ends after it.
const slowReads = () => {
    const get = IDBObjectStore.prototype.get;
    const held = [];
    IDBObjectStore.prototype.get = function (...args) {
        const r = get.apply(this, args);
        if (globalThis.holdReads && this.transaction.mode === "readonly") {
            let handler = null;
            Object.defineProperty(r, "onsuccess", { configurable: true, get: () => handler, set: (h) => { handler = h; } });
            r.addEventListener("success", (e) => held.push(() => handler?.call(r, e)));
        }
        return r;
    };
    globalThis.heldReads = () => held.length;
    globalThis.releaseReads = () =>
        new Promise((resolve) => {
            held.splice(0).forEach((deliver) => deliver());
            // Once what the reads set off has run.
            const turn = new MessageChannel();
            turn.port1.onmessage = () => resolve();
            turn.port2.postMessage(null);
        });
};

test("another tab's best read back after this tab's own faster one does not stand over it", async () => {
    const server = await serve(join(web, "site"));
    const browser = await browserProfile();
    try {
        await browser.context.addInitScript(slowReads);
        const first = await browser.page(server.url);
        const second = await browser.page(server.url);
        await second.check("#Check1 input");
        await second.evaluate(() => {
            globalThis.holdReads = true;
        });
        await first.bringToFront();
        await playGame(first, clickStart, clickAnswer, "rrrrrrrrrr", 1500);
        // The second tab hears of the first's 0:25 and reads it, slowly.
        await second.waitForFunction(() => globalThis.heldReads() === 1);
        await second.evaluate(() => {
            globalThis.holdReads = false;
        });
        await second.bringToFront();
        await playGame(second, clickStart, clickAnswer, "rrrrrrrrrr", 1000);
        await written(second);
        assert.equal(await text(second, "jikan"), "0:20");
        await second.evaluate(() => globalThis.releaseReads());
        assert.equal(await text(second, "jikan"), "0:20", "the best kept, not the one read before it");
    } finally {
        await browser.close();
        await server.close();
    }
});

// Another tab keeps the history busy, as its own write or a taking in of files does for a moment,
// so that the closing tab's write has to wait.
const holdHistory = (page) =>
    page.evaluate(
        () =>
            new Promise((resolve) => {
                const opening = indexedDB.open("sujikko");
                opening.onsuccess = () => {
                    const store = opening.result.transaction("history", "readwrite").objectStore("history");
                    const busy = () => {
                        store.count().onsuccess = () => {
                            if (globalThis.letGo === undefined) {
                                busy();
                            } else {
                                globalThis.letGo();
                            }
                        };
                    };
                    busy();
                    resolve();
                };
            }),
    );
const letHistoryGo = (page) => page.evaluate(() => new Promise((resolve) => { globalThis.letGo = resolve; }));

for (const [name, held, expected] of [
    ["while its write waits", true, { recordBytes: 0, lines: 0 }],
    ["once its write is done", false, { recordBytes: 12, lines: 1 }],
]) {
    test(`a tab closed ${name} leaves its game's record and history line together or neither`, async () => {
        const server = await serve(join(web, "site"));
        const browser = await browserProfile();
        try {
            const closing = await browser.page(server.url);
            const other = await browser.page(server.url);
            if (held) {
                await holdHistory(other);
            }
            await closing.bringToFront();
            // The pause after the last answer ends the game, which writes its result.
            await playGame(closing, clickStart, clickAnswer, "rrrrrrrrrr", 1000);
            assert.equal(await text(closing, "Label7"), "１００てん　おめでとう！");
            if (held) {
                // The tab is closed as its write waits, or, where the record goes alone, once
                // the other tab has heard that it went.
                await Promise.race([closing.waitForSelector("html[data-saving]", { state: "attached" }), shows(other, "jikan", "0:20")]);
            } else {
                await written(closing);
            }
            await closing.close();
            if (held) {
                await letHistoryGo(other);
            }
            const fresh = await browser.page(server.url);
            assert.deepEqual(await kept(fresh), expected);
        } finally {
            await browser.close();
            await server.close();
        }
    });
}
