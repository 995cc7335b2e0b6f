// Nothing from the network: the one file asks for nothing beyond itself, the site keeps working
// with the network cut after the first visit, and a second engine, Debian's firefox-esr, opens the
// one file to its start screen.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { browserProfile, clickAnswer, clickStart, oneFile, playGame, serve, text, web } from "./browser.mjs";


test("the one file from the disk asks nothing of the network and allows nothing else to run", async () => {
    const browser = await browserProfile();
    try {
        const asked = [];
        browser.context.on("request", (r) => asked.push(r.url()));
        const page = await browser.page();
        const errors = [];
        page.on("pageerror", (e) => errors.push(e.message));
        await playGame(page, clickStart, clickAnswer, "rrrrrwrrrr", 700);
        assert.equal(await text(page, "Label7"), "ざんねん  90てん がんばろう！");
        assert.deepEqual(asked.filter((url) => url !== oneFile && !url.startsWith("data:") && !url.startsWith("blob:")), []);
        // The page's policy refuses a script it did not bring.
        const ran = await page.evaluate(() => {
            const script = document.createElement("script");
            script.textContent = "globalThis.injected = true";
            document.body.append(script);
            return globalThis.injected === true;
        });
        assert.equal(ran, false);
        assert.deepEqual(errors, []);
    } finally {
        await browser.close();
    }
});

test("the site works offline after the first visit", async () => {
    const site = join(web, "site");
    const server = await serve(site);
    const url = server.url;
    const browser = await browserProfile();
    try {
        const page = await browser.page(url);
        await page.evaluate(async () => {
            await navigator.serviceWorker.ready;
        });
        const manifest = await page.$eval('link[rel="manifest"]', (link) => link.href);
        assert.equal(manifest, `${url}manifest.webmanifest`);
        assert.equal(JSON.parse(readFileSync(join(site, "manifest.webmanifest"), "utf8")).name, "すうじっこ");
        await server.close();
        await browser.context.setOffline(true);
        await page.reload();
        await page.waitForSelector("html[data-ready]");
        await playGame(page, clickStart, clickAnswer, "rrrrrrrrrr", 1000);
        assert.equal(await text(page, "Label7"), "１００てん　おめでとう！");
    } finally {
        await browser.close();
        server.close();
    }
});

test("firefox-esr opens the one file to the start screen", () => {
    const profile = mkdtempSync(join(tmpdir(), "sujikko-firefox-"));
    try {
        const shot = join(profile, "start.png");
        execFileSync("firefox-esr", ["--headless", "--no-remote", "--profile", profile, "--window-size=672,568", "--screenshot", shot, oneFile], {
            env: { ...process.env, HOME: profile, MOZ_HEADLESS: "1" },
            stdio: "ignore",
            timeout: 60000,
        });
        // The start screen as the page's script leaves it: the form's green, the answer buttons'
        // yellow, the circle and no cross where the script hid it.
        const pixel = (x, y) => execFileSync("convert", [shot, "-format", `%[hex:u.p{${x},${y}}]`, "info:"], { encoding: "utf8" }).trim().slice(0, 6);
        assert.equal(pixel(5, 300), "008000");
        assert.equal(pixel(120, 400), "FFFF00");
        assert.equal(pixel(364, 237), "FF0000", "the circle's top");
        assert.equal(pixel(364, 296), "008000", "no cross");
    } finally {
        rmSync(profile, { recursive: true, force: true });
    }
});

test("a new build on the host reaches a visitor after two reloads, still plays offline, and the old files go", async () => {
    const folder = mkdtempSync(join(tmpdir(), "sujikko-site-"));
    const first = join(folder, "first");
    const second = join(folder, "second");
    cpSync(join(web, "site"), first, { recursive: true });
    cpSync(join(web, "site"), second, { recursive: true });
    // The new build: another page, and so a worker with another cache's name.
    const worker = readFileSync(join(first, "sw.js"), "utf8");
    const oldCache = worker.match(/"(sujikko-[0-9a-f]+)"/)[1];
    const newCache = "sujikko-0123456789abcdef";
    writeFileSync(join(second, "index.html"), readFileSync(join(first, "index.html"), "utf8").replace("<head>", '<head>\n<meta name="build" content="second">'));
    writeFileSync(join(second, "sw.js"), worker.replace(`"${oldCache}"`, `"${newCache}"`));
    const server = await serve(first);
    const browser = await browserProfile();
    const build = (page) => page.evaluate(() => document.querySelector('meta[name="build"]')?.content ?? "first");
    // The worker that answers once every worker the visit set going has settled, and the
    // caches it left.
    const settled = (page) =>
        page.evaluate(async () => {
            const registration = await navigator.serviceWorker.ready;
            for (;;) {
                const worker = registration.installing ?? registration.waiting ?? registration.active;
                if (worker === registration.active && worker.state === "activated") {
                    return caches.keys();
                }
                await new Promise((resolve) => worker.addEventListener("statechange", resolve, { once: true }));
            }
        });
    try {
        // The worker that answered for the page as it loaded.
        await browser.context.addInitScript(() => {
            globalThis.servedBy = navigator.serviceWorker.controller;
        });
        const page = await browser.page(server.url);
        assert.deepEqual(await settled(page), [oldCache]);
        server.folder = second;
        // The first reload is answered from the cache, and makes the browser look for a new
        // worker, which keeps the new files and lets the old ones go.
        await page.reload();
        await page.waitForSelector("html[data-ready]");
        assert.equal(await build(page), "first");
        // The new worker takes the page over once it has done so.
        await page.evaluate(
            () =>
                new Promise((resolve) => {
                    if (navigator.serviceWorker.controller !== globalThis.servedBy) {
                        resolve();
                    } else {
                        navigator.serviceWorker.addEventListener("controllerchange", resolve, { once: true });
                    }
                }),
        );
        assert.deepEqual(await settled(page), [newCache]);
        await page.reload();
        await page.waitForSelector("html[data-ready]");
        assert.equal(await build(page), "second");

        await server.close();
        await browser.context.setOffline(true);
        await page.reload();
        await page.waitForSelector("html[data-ready]");
        assert.equal(await build(page), "second");
        await playGame(page, clickStart, clickAnswer, "rrrrrrrrrr", 1000);
        assert.equal(await text(page, "Label7"), "１００てん　おめでとう！");
        assert.deepEqual(await page.evaluate(() => caches.keys()), [newCache]);
    } finally {
        await browser.close();
        await server.close();
        rmSync(folder, { recursive: true, force: true });
    }
});
