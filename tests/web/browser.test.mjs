// Whole games in the real browser, by mouse, keyboard and touch, from the one file opened from
// the disk; the page against the designed window's table; the records across a reload and two
// tabs, and exported byte for byte as the desktop writes them.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { browserProfile, captions, clickAnswer, clickStart, desktopGames, exported, numberOf, playGame, reloadWritten, startMs, text, web } from "./browser.mjs";


function desktopFiles(seed, epoch, scripts) {
    const folder = mkdtempSync(join(tmpdir(), "sujikko-desktop-"));
    try {
        execFileSync(desktopGames, [folder, String(seed), String(epoch), ...scripts], { env: { ...process.env, TZ: "JST-9" } });
        return {
            record: readFileSync(join(folder, "73582.rnk")),
            history: readFileSync(join(folder, "sujikko-history.tsv")),
        };
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
}

test("a perfect game by mouse is a new best, kept across a reload and exported as the desktop writes it", async () => {
    const browser = await browserProfile();
    try {
        const page = await browser.page();
        assert.equal(await text(page, "Label7"), "「スタート」ボタンをおしましょう！");
        // The desktop tool plays up to 100; choosing it shows that range's samples.
        await page.click("#Option1_1");
        assert.deepEqual(await captions(page), ["７６", "７４"]);
        await playGame(page, clickStart, clickAnswer, "rrrrrrrrrr", 1500);
        assert.equal(await text(page, "Label7"), "１００てん　おめでとう！");
        assert.equal(await text(page, "jikan"), "0:25");
        assert.equal(await text(page, "jikan1_0"), "0:25");
        assert.equal(await page.$eval("#jikan", (e) => getComputedStyle(e).backgroundColor), "rgb(255, 255, 0)");
        // Start to the end of the last pause, 25 s; the page's clock stood at the start.
        const desk = desktopFiles(startMs, startMs / 1000 + 25, ["rrrrrrrrrr@1500"]);
        const files = await exported(page);
        assert.deepEqual(files["73582.rnk"], desk.record);
        assert.deepEqual(files["sujikko-history.tsv"], desk.history);

        await reloadWritten(page);
        assert.equal(await text(page, "jikan"), "0:25");
        assert.equal(await text(page, "namae"), "2026/12/25");
        // Today's five are kept for today, and only for today.
        assert.equal(await text(page, "jikan1_0"), "0:25");
        assert.equal(await text(page, "jikan1_1"), "3:00");
        assert.equal(await page.$eval("#jikan1_0", (e) => getComputedStyle(e).backgroundColor), "rgb(255, 255, 255)");
        await page.clock.runFor(24 * 3600 * 1000);
        await reloadWritten(page);
        assert.equal(await text(page, "jikan1_0"), "3:00", "the next day");
        assert.equal(await text(page, "jikan"), "0:25");

        // The title banner asks for the full screen, and gives it back.
        await page.click("#Label13_0");
        assert.equal(await page.evaluate(() => document.fullscreenElement === document.documentElement), true);
        await page.click("#Label13_0");
        assert.equal(await page.evaluate(() => document.fullscreenElement), null);
    } finally {
        await browser.close();
    }
});

test("a game by keyboard: Enter starts, arrows answer, a held key answers once, Tab keeps the reading order", async () => {
    const browser = await browserProfile();
    try {
        const page = await browser.page();
        const focused = () => page.evaluate(() => (document.activeElement.closest(".ctl") ?? document.activeElement).id);
        assert.equal(await focused(), "Command1");
        await page.keyboard.press("Tab");
        assert.equal(await focused(), "Check1");
        await page.keyboard.press("Tab");
        assert.equal(await focused(), "Command6");
        await page.keyboard.press("Shift+Tab");
        assert.equal(await focused(), "Check1");
        await page.keyboard.press("Shift+Tab");
        assert.equal(await focused(), "Command1");

        // Back through the answers to the ranges, which the arrows walk as they stand, two by
        // two, choosing as they go.
        for (const name of ["Command3_1", "Command3_0", "Option1_0"]) {
            await page.keyboard.press("Shift+Tab");
            assert.equal(await focused(), name);
        }
        for (const [key, option, samples] of [["ArrowRight", "Option1_2", ["２３５", "２１８"]], ["ArrowDown", "Option1_3", ["４６００", "４２９８"]], ["ArrowLeft", "Option1_1", ["７６", "７４"]], ["ArrowLeft", "Option1_1", ["７６", "７４"]], ["ArrowUp", "Option1_0", ["１２", "　９"]]]) {
            await page.keyboard.press(key);
            assert.equal(await focused(), option, key);
            assert.equal(await page.$eval(`#${option} input`, (e) => e.checked), true, option);
            assert.deepEqual(await captions(page), samples, option);
        }
        for (let i = 0; i < 3; ++i) {
            await page.keyboard.press("Tab");
        }
        assert.equal(await focused(), "Command1");

        const arrowFor = async (p, i) => p.keyboard.press(i === 0 ? "ArrowLeft" : "ArrowRight");
        await playGame(page, (p) => p.keyboard.press("Enter"), arrowFor, "rwrrrrrrrt", 800);
        assert.equal(await text(page, "Label7"), "ざんねん  80てん がんばろう！");

        // A key held down through the pause answers the question it was pressed for only.
        await page.keyboard.press("Enter");
        await page.clock.runFor(300);
        const [left, right] = (await captions(page)).map(numberOf);
        const key = right > left ? "ArrowRight" : "ArrowLeft";
        await page.keyboard.down(key);
        await page.clock.runFor(1000);
        assert.equal(await text(page, "Label12"), "（ 2 ）");
        await page.keyboard.down(key);
        await page.keyboard.down(key);
        await page.clock.runFor(500);
        assert.equal(await page.$eval("#circleMark", (e) => e.classList.contains("off")), true, "no answer yet");
        await page.keyboard.up(key);
    } finally {
        await browser.close();
    }
});

test("a game by touch: each tap answers once, and two fingers on both numbers answer once", async () => {
    const browser = await browserProfile({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
    try {
        const page = await browser.page();
        const tapAt = async (p, selector) => {
            const box = await p.locator(selector).boundingBox();
            await p.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
        };
        await playGame(page, (p) => tapAt(p, "#Command1"), (p, i) => tapAt(p, `#Command3_${i}`), "rrrrrrrrrr", 1200);
        assert.equal(await text(page, "Label7"), "１００てん　おめでとう！");

        await tapAt(page, "#Command1");
        await page.clock.runFor(500);
        const cdp = await page.context().newCDPSession(page);
        const points = [];
        for (const i of [0, 1]) {
            const box = await page.locator(`#Command3_${i}`).boundingBox();
            points.push({ x: box.x + box.width / 2, y: box.y + box.height / 2, id: i });
        }
        await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: points });
        await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
        const marks = await page.evaluate(() => ["circleMark", "crossMark"].filter((m) => !document.getElementById(m).classList.contains("off")));
        assert.equal(marks.length, 1, "one judgement");
        await page.clock.runFor(1000);
        assert.equal(await text(page, "Label12"), "（ 2 ）");
        const still = await page.evaluate(() => document.documentElement.scrollHeight <= innerHeight && document.documentElement.scrollWidth <= innerWidth);
        assert.equal(still, true, "nothing to scroll");
        // No selection, no long-press menu, no zoom by double tap on the controls.
        const answer = await page.$eval("#Command3_0", (e) => {
            const menu = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
            e.dispatchEvent(menu);
            const style = getComputedStyle(document.body);
            return { menu: menu.defaultPrevented, select: style.userSelect, touch: style.touchAction };
        });
        assert.deepEqual(answer, { menu: true, select: "none", touch: "none" });

        // End closes the game: a finished screen where the browser keeps the tab.
        await tapAt(page, "#Command5");
        assert.equal(await page.isVisible("#Finished"), true);
        assert.equal(await page.isVisible("#Form1"), false);
    } finally {
        await browser.close();
    }
});

test("at scale 1 every control stands where the designed window's table puts it, in its colours", async () => {
    const form = JSON.parse(readFileSync(join(web, "objects", "form.json"), "utf8"));
    const browser = await browserProfile({ viewport: { width: 925, height: 568 } });
    try {
        const page = await browser.page();
        await page.check("#Check1 input");
        const boxes = await page.evaluate(() => {
            const stage = document.getElementById("Form1").getBoundingClientRect();
            return [...document.querySelectorAll(".ctl")].map((e) => {
                const r = e.getBoundingClientRect();
                const style = getComputedStyle(e);
                return { name: e.id, left: r.left - stage.left, top: r.top - stage.top, width: r.width, height: r.height, right: r.right - stage.left, background: style.backgroundColor, color: style.color, font: style.fontSize };
            });
        });
        const rgb = (v) => `rgb(${v >> 16}, ${(v >> 8) & 255}, ${v & 255})`;
        const byName = Object.fromEntries(form.controls.map((c) => [c.name, c]));
        assert.equal(boxes.length, form.controls.length + form.browserControls.length);
        for (const b of boxes) {
            const c = byName[b.name] ?? form.browserControls.find((x) => x.name === b.name);
            const parent = c.parent ? byName[c.parent] : { left: 0, top: 0 };
            const near = (got, twips, what) => assert.ok(Math.abs(got - twips / 15) <= 1, `${c.name} ${what}: ${got} for ${twips / 15}`);
            if (c.kind === "right") {
                near(b.right, parent.left + c.left + c.width, "right");
            } else {
                near(b.left, parent.left + c.left, "left");
            }
            near(b.top, parent.top + c.top, "top");
            // A label that sizes itself takes its text's size, as on the desktop.
            if (c.kind !== "sized" && c.kind !== "right") {
                near(b.width, c.width, "width");
                near(b.height, c.height, "height");
            }
            assert.equal(b.background, rgb(c.background), `${c.name} background`);
            if (c.kind !== "button") {
                assert.equal(b.color, rgb(c.text), `${c.name} text`);
            }
            const points = c.kind === "check" ? form.formPoints : c.points;
            assert.ok(Math.abs(parseFloat(b.font) - (points * 4) / 3) < 0.01, `${c.name} font size`);
        }
    } finally {
        await browser.close();
    }
});

test("two tabs that never hear of each other's games keep the better best and both games' lines", async () => {
    const browser = await browserProfile();
    try {
        // Tabs that never hear of each other's games, as when both finish at once: the slow one,
        // which still takes the record for an hour, writes its best last, over the better one.
        await browser.context.addInitScript(() => {
            delete globalThis.BroadcastChannel;
        });
        const tabs = [
            { page: await browser.page(), startAt: 0, delay: 2000 },
            { page: await browser.page(), startAt: 0, delay: 900 },
        ];
        for (let t = 0; t <= 30000; t += 100) {
            for (const tab of tabs) {
                if (t === tab.startAt) {
                    await tab.page.bringToFront();
                    await clickStart(tab.page);
                    tab.question = "";
                }
                if (t < tab.startAt) {
                    continue;
                }
                const question = await text(tab.page, "Label12");
                if (question !== tab.question) {
                    tab.question = question;
                    tab.shownAt = t;
                }
                if (t - tab.shownAt === tab.delay) {
                    const [left, right] = (await captions(tab.page)).map(numberOf);
                    // A click waits for a frame, which a tab behind is given once a second.
                    await tab.page.bringToFront();
                    await clickAnswer(tab.page, right > left ? 1 : 0);
                }
            }
            await tabs[0].page.clock.runFor(100);
        }
        for (const tab of tabs) {
            assert.equal(await text(tab.page, "Label7"), "１００てん　おめでとう！");
        }
        const fresh = await browser.page();
        assert.equal(await text(fresh, "jikan"), "0:19");
        const files = await exported(fresh);
        const lines = files["sujikko-history.tsv"].toString().trim().split("\n");
        assert.equal(lines.length, 3, "the header and both games");
        assert.deepEqual(lines.slice(1).map((line) => line.split("\t")[6]).sort(), ["19.00", "30.00"]);
        assert.equal(await text(tabs[0].page, "jikan"), "0:19", "the slower tab shows the better best too");
        assert.equal(
            await tabs[0].page.$eval("#jikan", (e) => getComputedStyle(e).backgroundColor),
            "rgb(255, 255, 255)",
            "the slower tab marks the other tab's best as its own",
        );
    } finally {
        await browser.close();
    }
});
