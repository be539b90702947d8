// The browser page's slider change, end to end: the handler, the run in WebAssembly, the
// captions and the chart drawn and rasterised, in Debian's headless Chromium.
// - PageChange/<program>/<half-periods>: at the desktop window's size and display scale 1,
//   at 1 and 20 half-periods.
// - PagePhone/<program>: as on a phone: 360 x 740 at pixel ratio 3, the CPU slowed 4 times,
//   the measurement panel open, 20 half-periods, and the page laid out after each change;
//   beside it the desktop window's ChangeWithPanel/<program>/20 measured in the same run,
//   where window-bench is given, and the ratio of the two.
// Prints the median over five batches of the mean time per change in a batch (the page's
// clock is coarse).
// usage: node bench/page_bench.mjs [BUILD_WEB_FOLDER [WINDOW_BENCH]]
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

import { launchChromium } from '../tests/web/chromium.mjs';

const folder = resolve(process.argv[2] ?? new URL('../build-web', import.meta.url).pathname);
const windowBench = resolve(process.argv[3] ?? new URL('../build/bin/window-bench', import.meta.url).pathname);
const Changes = 400;
const PhoneChanges = 200;

// The mean of `changes` slider changes on a page opened at `viewport`, after it was set to
// `halfPeriods`; with the panel open and layout forced after each change where `phone`.
async function perChange(browser, program, viewport, halfPeriods, changes, phone) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    await page.goto(pathToFileURL(join(folder, program + '.html')).href);
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
    if (phone) {
        await page.keyboard.press('F2');
        await page.waitForFunction(() => !document.getElementById('MeasurePanel').hidden);
        const cdp = await page.target().createCDPSession();
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    }
    const ms = await page.evaluate((halfPeriods, changes, phone) => {
        const button = document.getElementById(halfPeriods > 3 ? 'GrowButton' : 'ShrinkButton');
        while (window.rectifier.state().halfPeriods !== halfPeriods)
            button.click();
        const load = document.getElementById('R2track');
        const chart = document.getElementById('Chart1').getContext('2d');
        const change = (i) => {
            load.value = 300 + (i & 1);
            load.dispatchEvent(new Event('input'));
            chart.getImageData(0, 0, 1, 1);  // waits for the drawing to land in the canvas
            if (phone)
                document.body.getBoundingClientRect();  // and for the page's layout
        };
        for (let i = 0; i < 20; ++i)
            change(i);  // warm up
        // The median of five batches: the slowed clock is at the mercy of the machine.
        const batches = [];
        for (let b = 0; b < 5; ++b) {
            const start = performance.now();
            for (let i = 0; i < changes / 5; ++i)
                change(i);
            batches.push((performance.now() - start) / (changes / 5));
        }
        return batches.sort((x, y) => x - y)[2];
    }, halfPeriods, changes, phone);
    await page.close();
    return ms;
}

// The desktop window's change with the panel open at 20 half-periods, in ms, by program.
function desktopChanges() {
    if (!existsSync(windowBench))
        return {};
    const out = execFileSync(windowBench, ['--benchmark_filter=ChangeWithPanel/.*/20$', '--benchmark_format=json',
                                           '--benchmark_repetitions=5', '--benchmark_report_aggregates_only=true'],
                             { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' }, encoding: 'utf8' });
    const found = {};
    for (const b of JSON.parse(out).benchmarks)
        if (b.aggregate_name === 'median')
            found[b.name.split('/')[1]] = b.real_time;  // in ms, the benchmark's unit
    return found;
}

const { browser, close } = await launchChromium();
try {
    const desktop = { width: 677 + 16, height: 483 + 16, deviceScaleFactor: 1 };
    const phone = { width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    for (const program of ['pontel', 'dravik']) {
        for (const halfPeriods of [1, 20]) {
            const ms = await perChange(browser, program, desktop, halfPeriods, Changes, false);
            console.log(`PageChange/${program}/${halfPeriods}\t${ms.toFixed(2)} ms`);
        }
    }
    for (const program of ['pontel', 'dravik']) {
        const ms = await perChange(browser, program, phone, 20, PhoneChanges, true);
        const window = desktopChanges()[program];
        const beside = window ? `\tChangeWithPanel/${program}/20 ${window.toFixed(2)} ms\t${(ms / window).toFixed(1)} x` : '';
        console.log(`PagePhone/${program}\t${ms.toFixed(2)} ms${beside}`);
    }
} finally {
    await close();
}
