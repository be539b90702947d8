// The browser pages as the README shows them, in Russian number formats: one program's at a
// desktop's width (web-desktop.png) and one's at a phone's (web-phone.png), written into the
// folder given.
// usage: node tools/page-pictures.mjs BUILD_WEB_FOLDER OUTPUT_FOLDER DESKTOP_PROGRAM PHONE_PROGRAM
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

import { launchChromium } from '../tests/web/chromium.mjs';

const [folder, out] = process.argv.slice(2, 4).map((p) => resolve(p));
const [desktopProgram, phoneProgram] = process.argv.slice(4);
const { browser, close } = await launchChromium();
try {
    for (const [program, picture, width, height] of [[desktopProgram, 'web-desktop', 800, 560],
                                                     [phoneProgram, 'web-phone', 360, 740]]) {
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
