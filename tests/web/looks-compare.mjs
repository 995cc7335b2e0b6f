// Holds the page at scale 1 against a screenshot of the desktop's window showing the same scene
// (the start screen, the record panel open): each control's fill is the same on both just
// inside its corners, and both show the same just outside, so every box stands within 2 px of
// the other's.
// usage: node looks-compare.mjs DESKTOP_PNG
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { browserProfile, web } from "./browser.mjs";

const width = 925;
const height = 568;
const raw = (png) => execFileSync("convert", [png, "-depth", "8", `rgb:-`], { maxBuffer: 1 << 24 });
const desktop = raw(process.argv[2]);
const browser = await browserProfile({ viewport: { width, height } });
let page;
try {
    const tab = await browser.page();
    await tab.check("#Check1 input");
    page = await tab.screenshot({ type: "png" });
} finally {
    await browser.close();
}
const pagePixels = execFileSync("convert", ["png:-", "-depth", "8", "rgb:-"], { input: page, maxBuffer: 1 << 24 });
const at = (pixels, x, y) => {
    const i = (y * width + x) * 3;
    return (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
};

const form = JSON.parse(readFileSync(join(web, "objects", "form.json"), "utf8"));
const byName = Object.fromEntries(form.controls.map((c) => [c.name, c]));
const faults = [];
let checked = 0;
for (const c of form.controls) {
    // Boxes of their own fill, as the table sizes them; a self-sizing label's box is its text's.
    if (!["button", "banner", "label", "centred"].includes(c.kind)) {
        continue;
    }
    const parent = c.parent ? byName[c.parent] : { left: 0, top: 0 };
    const left = (parent.left + c.left) / 15;
    const top = (parent.top + c.top) / 15;
    const right = left + c.width / 15 - 1;
    const bottom = top + c.height / 15 - 1;
    // Just inside the edge a button draws, or the very corner of a label, whose text starts
    // near it; and 2 px outside the box.
    const inset = c.kind === "button" ? 5 : 1;
    const probes = [
        [left + inset, top + inset, true], [right - inset, top + inset, true],
        [left + inset, bottom - inset, true], [right - inset, bottom - inset, true],
        [left - 2, top + c.height / 30, false], [right + 2, top + c.height / 30, false],
    ];
    for (const [x, y, inside] of probes) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            continue;
        }
        const want = at(desktop, Math.round(x), Math.round(y));
        const got = at(pagePixels, Math.round(x), Math.round(y));
        checked += 1;
        if (inside ? got !== c.background || want !== c.background : got !== want) {
            faults.push(`${c.name} at ${Math.round(x)},${Math.round(y)}: desktop ${want.toString(16)}, page ${got.toString(16)}`);
        }
    }
}
if (faults.length > 0 || checked < 60) {
    console.log(`FAIL: ${faults.length} of ${checked} probes differ: ${faults.join("; ")}`);
    process.exit(1);
}
console.log(`PASS: ${checked} probes of the controls' boxes agree between the desktop and the page`);
