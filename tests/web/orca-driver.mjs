// Plays the one file in Debian's chromium on the test's X server while Orca reads it over the
// accessibility bus; what Orca spoke is read from its debug log. The game's clock is faked and
// moved only once Orca has spoken what the page said.
// usage: node orca-driver.mjs ORCA_LOG
import { readFileSync } from "node:fs";
import { captions, numberOf, oneFile, startMs } from "./browser.mjs";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";

const log = process.argv[2];
const speech = /^[0-9:.]* - SPEECH OUTPUT: '(.*)'( voice=[a-z]*)? *\[?\{'.*$/;
const spoken = () => readFileSync(log, "latin1").split("\n").map((line) => Buffer.from(line, "latin1").toString("utf8"))
    .map((line) => line.match(speech)?.[1]).filter((line) => line !== undefined);
const count = (text) => spoken().filter((line) => line.includes(text)).length;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
async function heard(text, before, seconds = 10) {
    for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(50)) {
        if (count(text) > before) {
            return true;
        }
    }
    return false;
}

const faults = [];
const expect = async (text, before, what) => {
    if (!(await heard(text, before))) {
        faults.push(what);
        console.log(`not heard: ${what} ('${text}')`);
    }
};
const spokenNumber = (caption) => caption.replace(/^\u3000+/, "");

const executablePath = execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
const profile = mkdtempSync(join(tmpdir(), "sujikko-orca-chromium-"));
const context = await chromium.launchPersistentContext(profile, {
    executablePath,
    headless: false,
    args: ["--no-sandbox", "--force-renderer-accessibility", "--no-first-run", "--disable-features=Translate"],
    viewport: { width: 925, height: 568 },
    timezoneId: "Asia/Tokyo",
});
try {
    const page = context.pages()[0] ?? (await context.newPage());
    await page.clock.install({ time: startMs });
    await page.clock.pauseAt(startMs);
    await page.goto(oneFile);
    await page.waitForSelector("html[data-ready]");
    await page.bringToFront();
    await expect("スタート", 0, "Start's name as it takes the focus");

    await page.keyboard.press("Enter");
    for (let q = 1; q <= 10; ++q) {
        const [left, right] = await captions(page);
        const said = `ひだり　${spokenNumber(left)}、みぎ　${spokenNumber(right)}`;
        await expect(said, 0, `question ${q}`);
        const marks = count("まる");
        await page.clock.runFor(700);
        await page.keyboard.press(numberOf(right) > numberOf(left) ? "ArrowRight" : "ArrowLeft");
        await expect("まる", marks, `まる after question ${q}`);
        await page.clock.runFor(1000);
    }
    await expect("１００てん　おめでとう！", 0, "the score");
    await expect("あたらしい　さいこう　きろく　0:17", 0, "the new best");
    const hints = count("ヒント　ひだりの　かずが　うえ");
    await page.click("#Command6");
    await expect("ヒント　ひだりの　かずが　うえ", hints, "Hint");
    await page.check("#Check1 input");
    await expect("さいこう　きろく　0:17　2026/12/25", 0, "the record panel");
} finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
}
if (faults.length > 0) {
    console.log(`FAIL: Orca did not speak ${faults.length} things: ${faults.join("; ")}`);
    process.exit(1);
}
console.log("PASS: Orca spoke each question, まる, the score, the new best, Hint and the record panel");
