// What the page says and asks: the live region's words, the erase question's rules, the cues'
// start within the press, and the records' import, refusal and a browser that keeps nothing.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { browserProfile, captions, clickAnswer, clickStart, desktopGames, exported, numberOf, playGame, reloadWritten, text } from "./browser.mjs";

const heard = (page) => page.evaluate(() => document.getElementById("notice").textContent.replace(/\u200b/g, ""));
const spoken = (caption) => caption.replace(/^\u3000+/, "");

test("the live region says the question, まる and ばつ, the score, a new best, the panel and Hint", async () => {
    const browser = await browserProfile();
    try {
        const page = await browser.page();
        await clickStart(page);
        const [left, right] = await captions(page);
        assert.equal(await heard(page), `ひだり　${spoken(left)}、みぎ　${spoken(right)}`);
        const larger = numberOf(right) > numberOf(left) ? 1 : 0;
        await clickAnswer(page, larger);
        assert.equal(await heard(page), "まる");
        await page.clock.runFor(1000);
        const [l2, r2] = (await captions(page)).map(numberOf);
        await clickAnswer(page, r2 > l2 ? 0 : 1);
        assert.equal(await heard(page), "ばつ");
        await page.clock.runFor(1000);

        const form = JSON.parse(readFileSync(join(process.env.SUJIKKO_WEB_BUILD, "objects", "form.json"), "utf8"));
        const leftAt = () => page.$eval("#Command3_0", (e) => [e.offsetLeft, e.offsetTop]);
        await page.click("#Command6");
        assert.equal(await heard(page), "ヒント　ひだりの　かずが　うえ");
        assert.deepEqual(await leftAt(), form.leftAbove.map((t) => t / 15), "above the right number");
        // Stacked, the up and down arrows answer as left and right.
        const [l1, r1] = (await captions(page)).map(numberOf);
        await page.keyboard.press(r1 > l1 ? "ArrowDown" : "ArrowUp");
        assert.equal(await heard(page), "まる");
        await page.clock.runFor(1000);
        await page.click("#Command6");
        assert.equal(await heard(page), "ヒント　ひだりと　みぎ");
        assert.deepEqual(await leftAt(), form.leftHome.map((t) => t / 15), "home again");

        for (let q = 3; q < 10; ++q) {
            const [a, b] = (await captions(page)).map(numberOf);
            await clickAnswer(page, b > a ? 1 : 0);
            await page.clock.runFor(1000);
        }
        assert.equal(await heard(page), "ざんねん  90てん がんばろう！");

        await playGame(page, clickStart, clickAnswer, "rrrrrrrrrr", 1000);
        assert.equal(await heard(page), "１００てん　おめでとう！　あたらしい　さいこう　きろく　0:20");
        await page.check("#Check1 input");
        assert.equal(await heard(page), "さいこう　きろく　0:20　2026/12/25");
    } finally {
        await browser.close();
    }
});

test("the erase question: the arrows do nothing, Escape and Cancel keep the record, only OK erases", async () => {
    const browser = await browserProfile();
    try {
        const page = await browser.page();
        await playGame(page, clickStart, clickAnswer, "rrrrrrrrrr", 1000);
        await page.check("#Check1 input");
        const ask = async () => {
            await page.click("#Command2");
            assert.equal(await page.evaluate(() => document.getElementById("EraseQuestion").open), true);
        };
        const focusedButton = () => page.evaluate(() => document.activeElement.textContent);
        await ask();
        assert.equal(await focusedButton(), "キャンセル", "Cancel is the default");
        for (const key of ["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown"]) {
            await page.keyboard.press(key);
            assert.equal(await focusedButton(), "キャンセル", key);
        }
        await page.keyboard.press("Escape");
        assert.equal(await text(page, "jikan"), "0:20");
        await ask();
        await page.keyboard.press("Enter");
        assert.equal(await text(page, "jikan"), "0:20");
        await ask();
        // Behind the question nothing can be pressed.
        await page.mouse.click(30, 500);
        assert.equal(await page.evaluate(() => document.getElementById("EraseQuestion").open), true);
        await page.click('#EraseQuestion button[value="ok"]');
        assert.equal(await text(page, "jikan"), "3:00");
        assert.equal(await text(page, "namae"), " - - - - ");
        await reloadWritten(page);
        assert.equal(await text(page, "jikan"), "3:00");
    } finally {
        await browser.close();
    }
});

// A parent who erases and at once reloads or closes the tab: the page leaves just as the erase's
// write is asked for, which it does here on purpose. A write left to commit once the page next
// idles is lost in about two rounds of five so; eight rounds all but always show it.
test("an erase stands though the page goes away just as it is written", async () => {
    const browser = await browserProfile();
    try {
        await browser.context.addInitScript(() => {
            const put = IDBObjectStore.prototype.put;
            IDBObjectStore.prototype.put = function (...args) {
                const asked = put.apply(this, args);
                if (sessionStorage.getItem("leaveOnPut") !== null) {
                    sessionStorage.removeItem("leaveOnPut");
                    location.reload();
                }
                return asked;
            };
        });
        const page = await browser.page();
        for (let round = 1; round <= 8; ++round) {
            await playGame(page, clickStart, clickAnswer, "rrrrrrrrrr", 1000);
            await reloadWritten(page);
            await page.check("#Check1 input");
            assert.equal(await text(page, "jikan"), "0:20", `round ${round}'s best`);
            await page.click("#Command2");
            await page.evaluate(() => sessionStorage.setItem("leaveOnPut", "1"));
            await Promise.all([page.waitForEvent("load"), page.click('#EraseQuestion button[value="ok"]')]);
            await page.waitForSelector("html[data-ready]");
            assert.equal(await text(page, "jikan"), "3:00", `round ${round}'s erase`);
        }
    } finally {
        await browser.close();
    }
});

test("each cue starts whole within the press that asked for it, and one asked for meanwhile is dropped", async () => {
    const browser = await browserProfile();
    try {
        await browser.context.addInitScript(() => {
            globalThis.cueLog = [];
            const start = AudioBufferSourceNode.prototype.start;
            AudioBufferSourceNode.prototype.start = function (...args) {
                const samples = this.buffer.getChannelData(0);
                cueLog.push({ during: globalThis.event?.type ?? null, args: args.length, frames: samples.length, rate: this.buffer.sampleRate, samples: Array.from(samples) });
                return start.apply(this, args);
            };
        });
        const page = await browser.page();
        // The cues are made as the page loads, before the first press.
        await page.waitForSelector("html[data-cues]");
        await clickStart(page);
        const [a, b] = (await captions(page)).map(numberOf);
        // At once, while the start cue still sounds: its own cue is dropped.
        await clickAnswer(page, b > a ? 1 : 0);
        const log = await page.evaluate(() => cueLog);
        assert.equal(log.length, 1, JSON.stringify(log));
        assert.deepEqual(log[0].during, "click");
        assert.equal(log[0].args, 0, "the whole cue, from its start");
        // Every sample as the desktop plays it from its WAV (16-bit mono, its data after the
        // 44-byte header).
        const wav = readFileSync(join(process.env.SUJIKKO_DESKTOP_CUES, "ata_a03.wav"));
        assert.equal(log[0].rate, wav.readUInt32LE(24));
        assert.equal(log[0].frames, (wav.length - 44) / 2);
        const differing = log[0].samples.filter((v, i) => v * 32768 !== wav.readInt16LE(44 + 2 * i));
        assert.equal(differing.length, 0, "samples that differ from the desktop's");
    } finally {
        await browser.close();
    }
});

test("the desktop's files come in; a file of another size or a garbled history is refused and changes nothing", async () => {
    const folder = mkdtempSync(join(tmpdir(), "sujikko-files-"));
    const browser = await browserProfile();
    try {
        execFileSync(desktopGames, [folder, "9", "1798174800", "rrrrrrrrrr@700"], { env: { ...process.env, TZ: "JST-9" } });
        const record = join(folder, "73582.rnk");
        const history = join(folder, "sujikko-history.tsv");
        writeFileSync(join(folder, "short.rnk"), readFileSync(record).subarray(0, 11));
        writeFileSync(join(folder, "torn.tsv"), readFileSync(history).subarray(0, -5));
        const page = await browser.page();
        await page.check("#Check1 input");
        const message = async () => {
            const shown = await page.evaluate(() => document.getElementById("Message").open ? document.getElementById("MessageText").textContent : null);
            await page.evaluate(() => document.getElementById("Message").close());
            return shown;
        };
        for (const bad of [["short.rnk"], ["torn.tsv"], ["short.rnk", "sujikko-history.tsv"], ["73582.rnk", "torn.tsv"]]) {
            await page.setInputFiles("#ImportFiles", bad.map((name) => join(folder, name)));
            await page.waitForFunction(() => document.getElementById("Message").open);
            assert.match(await message(), /なにも　かえませんでした/, bad.join(" "));
            assert.equal(await text(page, "jikan"), "0:00", `${bad.join(" ")} changed nothing`);
        }
        await page.setInputFiles("#ImportFiles", [record, history]);
        await page.waitForFunction(() => document.getElementById("Message").open);
        assert.equal(await message(), "きろくを　よみこみました。");
        assert.equal(await text(page, "jikan"), "0:17");
        assert.equal(await text(page, "namae"), "2026/12/25");
        // Taken in twice, the history keeps each game once.
        await page.setInputFiles("#ImportFiles", [history]);
        await page.waitForFunction(() => document.getElementById("Message").open);
        await message();
        const out = await exported(page);
        assert.deepEqual(out["73582.rnk"], readFileSync(record));
        assert.deepEqual(out["sujikko-history.tsv"], readFileSync(history));
    } finally {
        await browser.close();
        rmSync(folder, { recursive: true, force: true });
    }
});

test("where the browser keeps nothing, the page says so in kana and the game still plays", async () => {
    const browser = await browserProfile();
    try {
        await browser.context.addInitScript(() => {
            Object.defineProperty(globalThis, "indexedDB", { value: undefined });
        });
        const page = await browser.page();
        assert.match(await text(page, "MessageText"), /きろくの ファイルを ひらけません。/);
        await page.click("#Message button");
        await playGame(page, clickStart, clickAnswer, "rrrrrrrrrr", 1000);
        assert.equal(await text(page, "Label7"), "１００てん　おめでとう！");
        assert.equal(await text(page, "jikan"), "0:20");
    } finally {
        await browser.close();
    }
});
