// The browser page's slider change, end to end: the handler, the run in WebAssembly, the
// captions and the chart drawn and rasterised, in Debian's headless Chromium at the
// desktop window's size and display scale 1. Prints the mean time per change over many
// changes (the page's clock is coarse), at 1 and 20 half-periods, for both programs.
// usage: node bench/page_bench.mjs [BUILD_WEB_FOLDER]
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

import { launchChromium } from '../tests/web/chromium.mjs';

const folder = resolve(process.argv[2] ?? new URL('../build-web', import.meta.url).pathname);
const Changes = 400;
const { browser, close } = await launchChromium();
try {
    for (const program of ['pontel', 'dravik']) {
        for (const halfPeriods of [1, 20]) {
            const page = await browser.newPage();
            await page.setViewport({ width: 677 + 16, height: 483 + 16, deviceScaleFactor: 1 });
            await page.goto(pathToFileURL(join(folder, program + '.html')).href);
            await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
            const perChange = await page.evaluate((halfPeriods, changes) => {
                const button = document.getElementById(halfPeriods > 3 ? 'GrowButton' : 'ShrinkButton');
                while (window.rectifier.state().halfPeriods !== halfPeriods)
                    button.click();
                const load = document.getElementById('R2track');
                const chart = document.getElementById('Chart1').getContext('2d');
                const change = (i) => {
                    load.value = 300 + (i & 1);
                    load.dispatchEvent(new Event('input'));
                    chart.getImageData(0, 0, 1, 1);  // waits for the drawing to land in the canvas
                };
                for (let i = 0; i < 20; ++i)
                    change(i);  // warm up
                const start = performance.now();
                for (let i = 0; i < changes; ++i)
                    change(i);
                return (performance.now() - start) / changes;
            }, halfPeriods, Changes);
            console.log(`PageChange/${program}/${halfPeriods}\t${perChange.toFixed(2)} ms`);
            await page.close();
        }
    }
} finally {
    await close();
}
