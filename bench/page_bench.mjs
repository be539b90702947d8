// The browser page's slider change, end to end: the handler, the run in WebAssembly, the
// captions and the chart drawn and rasterised, in Debian's headless Chromium.
// - PageChange/<program>/<half-periods>: at the desktop window's size and display scale 1,
//   at 1 and 20 half-periods.
// - PagePhone/<program>: as on a phone: 360 x 740 at pixel ratio 3, the CPU slowed 4 times,
//   the measurement panel open, 20 half-periods, and the page laid out after each change;
//   beside it the desktop window's ChangeWithPanel/<program>/20 measured in the same rounds,
//   where window-bench is there, and the ratio of the two medians.
// - PageSweep/choke: window.rectifier.sweep of 25 points of R1 from the choke filter's most
//   expensive setting to measure, and the longest gap between animation frames meanwhile.
// Each case is measured in every round, the builds given taking turns, and the median over
// the rounds printed for each build: the machine's noise moves single figures by a third.
// usage: node bench/page_bench.mjs [--rounds N] [--window-bench PATH] [BUILD_WEB_FOLDER...]
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

import { launchChromium } from '../tests/web/chromium.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
    const at = args.indexOf(name);
    return at < 0 ? fallback : args.splice(at, 2)[1];
};
const rounds = Number(option('--rounds', 3));
const windowBench = resolve(option('--window-bench', new URL('../build/bin/window-bench', import.meta.url).pathname));
const folders = (args.length ? args : [new URL('../build-web', import.meta.url).pathname]).map((f) => resolve(f));
const Changes = 400;
const PhoneChanges = 100;

const desktop = { width: 677 + 16, height: 483 + 16, deviceScaleFactor: 1 };
const phone = { width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// The programs as the top CMakeLists.txt lists them.
const programs = readFileSync(new URL('../CMakeLists.txt', import.meta.url), 'utf8')
    .match(/^set\(RECTIFIER_PROGRAMS (.*)\)$/m)[1].split(' ');
const cases = [];
for (const program of programs)
    for (const halfPeriods of [1, 20])
        cases.push({ name: `PageChange/${program}/${halfPeriods}`, program, viewport: desktop, halfPeriods, changes: Changes });
for (const program of programs)
    cases.push({ name: `PagePhone/${program}`, program, viewport: phone, halfPeriods: 20, changes: PhoneChanges, phone: true });

// The mean time of a slider change on a page opened at the case's viewport and length; with
// the panel open, the CPU slowed and layout forced after each change where it is a phone's.
async function perChange(browser, folder, { program, viewport, halfPeriods, changes, phone }) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    // In the designed language, as the figures in the README were taken.
    await page.goto(pathToFileURL(join(folder, program + '.html')).href + '#lang=ru');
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
        const start = performance.now();
        for (let i = 0; i < changes; ++i)
            change(i);
        return (performance.now() - start) / changes;
    }, halfPeriods, changes, !!phone);
    await page.close();
    return ms;
}

// The most expensive setting to measure: C1 charging through 50 ohm beyond the settling cap.
const DependenceSetting = '#lang=ru&r1=50&rp=0.1&l1=0.1&phase=90&rload=300&c1=10000';

// A sweep's time in ms and the longest gap between frames while it ran.
async function sweepTimes(browser, folder) {
    const page = await browser.newPage();
    await page.setViewport(desktop);
    await page.goto(pathToFileURL(join(folder, 'dravik.html')).href + DependenceSetting);
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
    const result = await page.evaluate(async () => {
        let last = performance.now(), gap = 0, running = true;
        const frame = (t) => {
            gap = Math.max(gap, t - last);
            last = t;
            if (running)
                requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
        const start = performance.now();
        const points = await window.rectifier.sweep('r1', 'power_factor');
        const ms = performance.now() - start;
        running = false;
        return { ms, gap, count: points.length };
    });
    await page.close();
    if (result.count !== 25)
        throw new Error(`the sweep gave ${result.count} points`);
    return result;
}

// The desktop window's change with the panel open at 20 half-periods, in ms, by program.
function desktopChanges() {
    const out = execFileSync(windowBench, ['--benchmark_filter=ChangeWithPanel/.*/20$', '--benchmark_format=json'],
                             { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' }, encoding: 'utf8' });
    const found = {};
    for (const b of JSON.parse(out).benchmarks)
        found[b.name.split('/')[1]] = b.real_time;  // in ms, the benchmark's unit
    return found;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const times = folders.map(() => new Map(cases.map((c) => [c.name, []])));
const sweeps = folders.map(() => []);
const windowTimes = Object.fromEntries(programs.map((program) => [program, []]));
const { browser, close } = await launchChromium();
try {
    for (let round = 0; round < rounds; ++round) {
        for (const c of cases)
            for (const [k, folder] of folders.entries())
                times[k].get(c.name).push(await perChange(browser, folder, c));
        for (const [k, folder] of folders.entries())
            sweeps[k].push(await sweepTimes(browser, folder));
        if (existsSync(windowBench))
            for (const [program, ms] of Object.entries(desktopChanges()))
                windowTimes[program].push(ms);
    }
} finally {
    await close();
}
for (const [k, folder] of folders.entries()) {
    if (folders.length > 1)
        console.log(folder);
    for (const c of cases) {
        const ms = median(times[k].get(c.name));
        const window = c.phone && windowTimes[c.program].length ? median(windowTimes[c.program]) : 0;
        const beside = window ? `\tChangeWithPanel/${c.program}/20 ${window.toFixed(2)} ms\t${(ms / window).toFixed(1)} x` : '';
        console.log(`${c.name}\t${ms.toFixed(2)} ms${beside}`);
    }
    const sweep = median(sweeps[k].map((r) => r.ms)), gap = median(sweeps[k].map((r) => r.gap));
    console.log(`PageSweep/choke\t${sweep.toFixed(0)} ms\tlongest frame gap ${gap.toFixed(0)} ms`);
}
