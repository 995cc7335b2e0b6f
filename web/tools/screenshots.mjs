// Takes docs/web/'s screenshots of the one file in Debian's chromium at a phone's two
// orientations, a tablet's and a desktop's sizes, mid-question with the record panel open.
// usage: node web/tools/screenshots.mjs (after scripts/web and npm ci in tests/web/)
import { mkdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
process.env.SUJIKKO_WEB_BUILD ??= join(root, "build", "web");
const { browserProfile } = await import(join(root, "tests", "web", "browser.mjs"));

const sizes = [
    ["phone-portrait", 390, 844, true],
    ["phone-landscape", 844, 390, true],
    ["tablet", 1024, 768, true],
    ["desktop", 1280, 1024, false],
];
const out = join(root, "docs", "web");
mkdirSync(out, { recursive: true });
for (const [name, width, height, touch] of sizes) {
    const browser = await browserProfile({ viewport: { width, height }, hasTouch: touch, isMobile: touch, deviceScaleFactor: touch ? 2 : 1 });
    try {
        const page = await browser.page();
        await page.click("#Command1");
        await page.clock.runFor(1500);
        await page.check("#Check1 input");
        await page.screenshot({ path: join(out, `${name}.png`) });
        console.log(`wrote docs/web/${name}.png`);
    } finally {
        await browser.close();
    }
}
