// The browser edition's figures, each against a bare page measured in the same run: the one
// file's size and what it holds; first contentful paint and the load event; press to cue start;
// the tab's JavaScript heap and its renderer's whole memory; the browser's sound goes through a
// PulseAudio of the bench's own. Debian's chromium, headless, a fresh context for every run.
// usage: node bench/web.mjs [runs]   (after scripts/web and npm ci in tests/web/)
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { execFileSync, spawn } from "node:child_process";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const root = join(dirname(fileURLToPath(import.meta.url)), "..");
const { chromium } = await import(join(root, "tests", "web", "node_modules", "playwright-core", "index.mjs"));
const web = join(root, "build", "web");
const runs = Number(process.argv[2] ?? 15);
const work = mkdtempSync(join(tmpdir(), "sujikko-bench-"));

// One kana label in the same font, and a button whose press starts a cue of one frame.
const bare = join(work, "bare.html");
writeFileSync(bare, `<!DOCTYPE html><html lang="ja"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width"><title>bare</title></head>
<body><p style="font-family: IPAPGothic; font-size: 24px">すうじっこ</p>
<button id="Command1" type="button">スタート</button>
<script>
let context = null;
document.addEventListener("pointerdown", () => { context ??= new AudioContext(); }, true);
document.getElementById("Command1").addEventListener("click", () => {
    const source = context.createBufferSource();
    source.buffer = context.createBuffer(1, 1, context.sampleRate);
    source.connect(context.destination);
    source.start();
});
</script></body></html>`);

// A sound server of the bench's own, as a player's desktop has, with a sink that plays to nothing:
// the browser's audio goes through it, and it is asked which streams it hears.
const pulseSocket = join(work, "pulse");
const pulseHome = join(work, "pulse-home");
mkdirSync(join(pulseHome, "runtime"), { recursive: true });
const pulseEnv = { ...process.env, HOME: pulseHome, XDG_RUNTIME_DIR: join(pulseHome, "runtime"), PULSE_RUNTIME_PATH: join(pulseHome, "runtime") };
const pulse = spawn("pulseaudio", ["-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm=yes", "--log-target=stderr", "--log-level=error",
    "-L", "module-null-sink sink_name=bench rate=48000 channels=2", "-L", `module-native-protocol-unix auth-anonymous=1 socket=${pulseSocket}`], { env: pulseEnv, stdio: "ignore" });
const pactl = (...args) => execFileSync("pactl", ["-s", `unix:${pulseSocket}`, ...args], { encoding: "utf8", env: pulseEnv, stdio: ["ignore", "pipe", "ignore"] });
for (let i = 0; ; ++i) {
    try {
        pactl("info");
        break;
    } catch (error) {
        if (i === 100) {
            throw new Error("the bench's PulseAudio did not answer within 5 s", { cause: error });
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

const pages = { page: pathToFileURL(join(web, "sujikko.html")).href, bare: pathToFileURL(bare).href };
const executablePath = execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
const browser = await chromium.launch({
    executablePath,
    env: { ...process.env, PULSE_SERVER: `unix:${pulseSocket}` },
    headless: true,
    // No spare renderer waits beside the page's own, so the renderers measured are the page's.
    args: ["--no-sandbox", "--enable-precise-memory-info", "--autoplay-policy=no-user-gesture-required",
        "--disable-features=SpareRendererForSitePerProcess"],
});
const browserSession = await browser.newBrowserCDPSession();

// The proportional set size of the browser's renderers, in KiB: the tab's whole memory, its
// WebAssembly, decoded fonts, cue buffers and layers included, beyond the JavaScript heap.
async function renderersKiB() {
    const { processInfo } = await browserSession.send("SystemInfo.getProcessInfo");
    let sum = 0;
    for (const process of processInfo.filter((p) => p.type === "renderer")) {
        const rollup = readFileSync(`/proc/${process.id}/smaps_rollup`, "utf8");
        sum += Number(/^Pss:\s+(\d+) kB/m.exec(rollup)[1]);
    }
    return sum;
}

async function measure(url) {
    const context = await browser.newContext({ viewport: { width: 925, height: 568 } });
    await context.addInitScript(() => {
        globalThis.cueDelays = [];
        const start = AudioBufferSourceNode.prototype.start;
        AudioBufferSourceNode.prototype.start = function (...args) {
            if (globalThis.event) {
                cueDelays.push(performance.now() - globalThis.event.timeStamp);
            }
            return start.apply(this, args);
        };
    });
    const page = await context.newPage();
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(() => performance.getEntriesByName("first-contentful-paint").length > 0);
    // The cues are made before the first press, as a player's first press comes seconds later.
    if (url === pages.page) {
        await page.waitForSelector("html[data-cues]");
    }
    await page.click("#Command1");
    const figures = await page.evaluate(() => ({
        paint: performance.getEntriesByName("first-contentful-paint")[0].startTime,
        load: performance.getEntriesByType("navigation")[0].loadEventEnd,
        cue: cueDelays[0] ?? NaN,
        heap: performance.memory.usedJSHeapSize / 1024,
    }));
    figures.tab = await renderersKiB();
    // The press opened the browser's audio, which the sound server has as a stream.
    figures.heard = pactl("list", "short", "sink-inputs").trim() !== "";
    await context.close();
    return figures;
}

const results = { page: [], bare: [] };
for (let i = 0; i < runs; ++i) {
    for (const name of i % 2 === 0 ? ["page", "bare"] : ["bare", "page"]) {
        results[name].push(await measure(pages[name]));
    }
}
await browser.close();
pulse.kill();
rmSync(work, { recursive: true, force: true });

const sorted = (values) => [...values].sort((a, b) => a - b);
const median = (values) => sorted(values)[Math.floor((values.length - 1) / 2)];
const spread = (values) => {
    const s = sorted(values);
    return `min ${s[0].toFixed(2)}  median ${median(s).toFixed(2)}  max ${s[s.length - 1].toFixed(2)}`;
};
console.log(`chromium ${execFileSync(executablePath, ["--version"], { encoding: "utf8" }).trim()}, n=${runs} each, alternating`);
const size = (file) => statSync(join(web, file)).size;
console.log(`sujikko.html ${size("sujikko.html")} bytes (goal 400000: ${(size("sujikko.html") / 400000).toFixed(2)} times);` +
    ` inside, before gzip or base64: core.wasm ${size("core.wasm")} (with the cues' synthesis),` +
    ` fonts ${size("IPAPGothic.woff2") + size("IPAGothic.woff2")}`);
for (const name of ["page", "bare"]) {
    console.log(`${name}: the sound server had the browser's stream after the press in ${results[name].filter((r) => r.heard).length} of ${runs} runs`);
}
for (const [key, label, unit] of [["paint", "first contentful paint", "ms"], ["load", "load event end", "ms"], ["cue", "press to cue start", "ms"], ["heap", "JS heap after a press", "KiB"], ["tab", "renderer memory (PSS) after a press", "KiB"]]) {
    const page = results.page.map((r) => r[key]);
    const ref = results.bare.map((r) => r[key]);
    console.log(`${label} (${unit}): page ${spread(page)}; bare ${spread(ref)}; ratio of medians ${(median(page) / median(ref)).toFixed(2)}`);
}
