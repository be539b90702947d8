// The browser pages as the README shows them, in Russian number formats: Pontel at a
// desktop's width (web-desktop.png) and Dravik at a phone's (web-phone.png), written into
// the folder given.
// usage: node tools/page-pictures.mjs BUILD_WEB_FOLDER OUTPUT_FOLDER
import { createRequire } from 'node:module';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const require = createRequire(new URL('../tests/web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');

const [folder, out] = process.argv.slice(2).map((p) => resolve(p));
const profile = mkdtempSync(join(tmpdir(), 'page-pictures-'));
const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
});
try {
    for (const [program, picture, width, height] of [['pontel', 'web-desktop', 800, 560],
                                                     ['dravik', 'web-phone', 360, 740]]) {
        const page = await browser.newPage();
        await (await page.createCDPSession()).send('Emulation.setLocaleOverride', { locale: 'ru-RU' });
        await page.setViewport({ width, height, deviceScaleFactor: 1 });
        await page.goto(pathToFileURL(join(folder, program + '.html')).href);
        await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
        await page.screenshot({ path: join(out, picture + '.png') });
        console.log(join(out, picture + '.png'));
        await page.close();
    }
} finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
}
