// The second engine, Debian's firefox-esr, plays whole games from the one file opened from the
// disk, and keeps the record there across a reload and a restart of the browser.
import { test } from "node:test";
import assert from "node:assert/strict";
import { firefoxProfile, playGame, text, written } from "./browser.mjs";

const ways = [
    {
        name: "mouse",
        start: (page) => page.click("#Command1"),
        answer: (page, i) => page.click(`#Command3_${i}`),
        delayMs: 1500,
        best: "0:25",
        across: "a reload",
        again: async (browser, page) => {
            await page.reload();
            await page.waitForSelector("html[data-ready]");
            return page;
        },
    },
    {
        name: "keyboard",
        start: (page) => page.keyboard.press("Enter"),
        answer: (page, i) => page.keyboard.press(i === 0 ? "ArrowLeft" : "ArrowRight"),
        delayMs: 1000,
        best: "0:20",
        across: "a restart of the browser",
        again: async (browser) => {
            await browser.restart();
            return browser.page();
        },
    },
];

for (const way of ways) {
    test(`firefox-esr: a game by ${way.name} from the disk, its best in the record panel and kept across ${way.across}`, async () => {
        const browser = await firefoxProfile();
        try {
            let page = await browser.page();
            const errors = [];
            page.on("pageerror", (e) => errors.push(e.message));
            // Where the browser keeps nothing, the page says so in a message box.
            assert.equal(await page.isVisible("#Message"), false, await text(page, "MessageText"));
            const none = await text(page, "jikan");
            await playGame(page, way.start, way.answer, "rwrrrrrrrt", 800);
            assert.equal(await text(page, "Label7"), "ざんねん  80てん がんばろう！");
            assert.equal(await text(page, "jikan"), none, "no best from an imperfect game");
            await playGame(page, way.start, way.answer, "rrrrrrrrrr", way.delayMs);
            assert.equal(await text(page, "Label7"), "１００てん　おめでとう！");

            await page.check("#Check1 input");
            assert.equal(await page.isVisible("#jikan"), true);
            assert.equal(await text(page, "jikan"), way.best);
            assert.equal(await text(page, "namae"), "2026/12/25");
            assert.equal(await text(page, "jikan1_0"), way.best);
            assert.equal(await page.$eval("#jikan", (e) => getComputedStyle(e).backgroundColor), "rgb(255, 255, 0)");

            // Once the page has written the game down, which a reload would cut short.
            await written(page);
            page = await way.again(browser, page);
            page.on("pageerror", (e) => errors.push(e.message));
            assert.equal(await page.isVisible("#Message"), false, await text(page, "MessageText"));
            // The panel was open before; the page starts with it closed, and the check box agrees.
            assert.equal(await page.isChecked("#Check1 input"), await page.isVisible("#jikan"), "the check box and the panel");
            assert.equal(await text(page, "jikan"), way.best);
            assert.equal(await text(page, "namae"), "2026/12/25");
            assert.equal(await text(page, "jikan1_0"), way.best);
            assert.equal(await text(page, "jikan1_1"), "3:00");
            assert.deepEqual(errors, []);
        } finally {
            await browser.close();
        }
    });
}
