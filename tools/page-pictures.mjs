// The browser pages as the README shows them, in Russian number formats: Pontel at a
// desktop's width (web-desktop.png) and Dravik at a phone's (web-phone.png), written into
// the folder given.
// usage: node tools/page-pictures.mjs BUILD_WEB_FOLDER OUTPUT_FOLDER
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

import { launchChromium } from '../tests/web/chromium.mjs';

const [folder, out] = process.argv.slice(2).map((p) => resolve(p));
const { browser, close } = await launchChromium();
try {
    for (const [program, picture, width, height] of [['pontel', 'web-desktop', 800, 560],
                                                     ['dravik', 'web-phone', 360, 740]]) {
        const page = await browser.newPage();
        await (await page.createCDPSession()).send('Emulation.setLocaleOverride', { locale: 'ru-RU' });
        await page.setViewport({ width, height, deviceScaleFactor: 1 });
        // In the designed language, whatever the browser's.
        await page.goto(pathToFileURL(join(folder, program + '.html')).href + '#lang=ru');
        await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
        await page.screenshot({ path: join(out, picture + '.png') });
        console.log(join(out, picture + '.png'));
        await page.close();
    }
} finally {
    await close();
}
