// Both browser pages in the system's headless Chromium, held to what the native C++ gives
// (tools/page-reference): captions, keyboard steps, curves, presses, the sweep, the current
// scale, the capacitor, the measurements, accessibility, a phone's width and the samples.
// Every request that would leave the disk is refused: the pages must work offline.
// usage: node page_test.mjs BUILD_WEB_DIR PAGE_REFERENCE [SCREENSHOT_DIR]
// SCREENSHOT_DIR may also come from RECTIFIER_SCREENSHOTS; CHROMIUM names the browser.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from './chromium.mjs';

const [buildWeb, reference, shotsArgument] = process.argv.slice(2);
if (!buildWeb || !reference) {
    console.error('usage: node page_test.mjs BUILD_WEB_DIR PAGE_REFERENCE [SCREENSHOT_DIR]');
    process.exit(2);
}
const shots = shotsArgument || process.env.RECTIFIER_SCREENSHOTS || '';
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// The separator the reference is asked for: what the page shows in the ru-RU locale.
const Locale = 'ru-RU';
const Decimal = ',';
const Desktop = { width: 800, height: 560 };
const Phone = { width: 360, height: 740 };
const Colours = [[0xff, 0x00, 0x00], [0x00, 0x80, 0x00], [0xff, 0xff, 0x00]];  // the three curves
const Tolerance = 1e-12;  // of a series' largest magnitude: the WebAssembly build may round differently
const ReadyTimeout = 20000;
const DialogTimeout = 5000;  // the readout opens and closes at once; this is room for a busy machine

let passed = 0;
let failed = 0;

// ---- The browser ----

let browser, closeBrowser;
try {
    ({ browser, close: closeBrowser } = await launchChromium({ executablePath: chromium, args: [`--lang=${Locale}`] }));
} catch (e) {
    console.error(`Could not start ${chromium}: ${e.message}`);
    process.exit(1);
}

// Programs whose page once waited out ReadyTimeout: not waited for again, so that a page
// that never gets ready fails in seconds rather than running past the test's time limit.
const neverReady = new Set();

// A fresh tab with the program's page, ready. Console errors, uncaught exceptions and refused
// requests go to `trouble`, which the check that opened the tab reports.
async function openPage(program, { width = Desktop.width, height = Desktop.height, ratio = 1, dark = false } = {}) {
    if (neverReady.has(program))
        throw new Error(`the page did not become ready within ${ReadyTimeout / 1000} s before; not tried again`);
    const tab = await browser.newPage();
    const trouble = [];
    tab.on('console', (m) => { if (m.type() === 'error') trouble.push(`console error: ${m.text()}`); });
    tab.on('pageerror', (e) => trouble.push(`uncaught exception: ${e.message}`));
    await tab.setRequestInterception(true);
    tab.on('request', (r) => {
        const url = r.url();
        if (url.startsWith('file:') || url.startsWith('data:')) {
            r.continue();
        } else {
            trouble.push(`refused a request for ${url}`);
            r.abort();
        }
    });
    // --lang only takes where Chromium has the locale's resources (chromium-l10n), so the
    // tab's locale is set as well: that is what Intl, and so the page, reads.
    await (await tab.createCDPSession()).send('Emulation.setLocaleOverride', { locale: Locale });
    await tab.setViewport({ width, height, deviceScaleFactor: ratio });
    await tab.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: dark ? 'dark' : 'light' }]);
    // An exception while the page starts ends the wait: it will not become ready then.
    let thrown;
    const failure = new Promise((done) => { thrown = done; });
    tab.once('pageerror', () => thrown());
    await tab.goto(pathToFileURL(resolve(buildWeb, `${program}.html`)).href);
    const ready = await Promise.race([
        tab.waitForFunction(() => document.documentElement.dataset.ready === 'true', { timeout: ReadyTimeout })
            .then(() => true, () => false),
        failure.then(() => false),
    ]);
    if (!ready) {
        await tab.close();
        if (trouble.length)
            throw new Error(`the page did not become ready: ${trouble.join('; ')}`);
        neverReady.add(program);
        throw new Error(`the page did not become ready within ${ReadyTimeout / 1000} s`);
    }
    return { tab, trouble };
}

// Runs one check: body(open, fail) opens tabs with open(options) and reports faults with
// fail(message); an exception is a fault too. Tabs are closed and their trouble reported.
async function check(program, name, body) {
    const problems = [];
    const opened = [];
    const open = async (options) => {
        const p = await openPage(program, options);
        opened.push(p);
        return p.tab;
    };
    try {
        await body(open, (message) => problems.push(message));
    } catch (e) {
        problems.push(e instanceof Error ? e.message : String(e));
    }
    for (const { tab, trouble } of opened) {
        problems.push(...trouble);
        await tab.close().catch(() => {});
    }
    if (problems.length === 0) {
        ++passed;
        console.log(`ok   ${program}: ${name}`);
    } else {
        ++failed;
        for (const p of problems)
            console.log(`FAIL ${program}: ${name}: ${p}`);
    }
}

// ---- What the page shows ----

const stateText = (tab) => tab.evaluate(() => rectifier.page.state());

// Captions, slider positions and the checked capacitor as the page shows them.
const shown = (tab, names) => tab.evaluate((names) => {
    const text = (id) => { const e = document.getElementById(id); return e ? e.textContent : null; };
    const value = (id) => { const e = document.getElementById(id); return e ? Number(e.value) : null; };
    const checked = (group) => {
        const e = document.querySelector(`fieldset#${group} input[type=radio]:checked`);
        return e ? Number(e.value) : null;
    };
    return {
        captions: Object.fromEntries(names.captions.map((n) => [n, text(n)])),
        positions: Object.fromEntries(names.sliders.map((n) => [n, value(n)])),
        cf: checked('CFGroup'),
        imax: checked('ImaxGroup'),
    };
}, names);

const namesOf = (state) => ({
    captions: Object.keys(state.captions),
    sliders: Object.keys(state.positions).filter((n) => n !== 'CFGroup'),
});

// The page against a native StateJson text: the C++ state itself, byte for byte, then
// every caption, slider and the capacitor as shown.
async function expectState(tab, expectedText, fail, what) {
    const actual = await stateText(tab);
    if (actual !== expectedText)
        fail(`${what}: the page's state is ${actual}, the native one ${expectedText}`);
    const expected = JSON.parse(expectedText);
    const seen = await shown(tab, namesOf(expected));
    for (const [name, text] of Object.entries(expected.captions))
        if (seen.captions[name] !== text)
            fail(`${what}: ${name} shows ${JSON.stringify(seen.captions[name])}, expected ${JSON.stringify(text)}`);
    for (const name of namesOf(expected).sliders)
        if (seen.positions[name] !== expected.positions[name])
            fail(`${what}: slider ${name} stands at ${seen.positions[name]}, expected ${expected.positions[name]}`);
    if (seen.cf !== expected.positions.CFGroup)
        fail(`${what}: CFGroup has item ${seen.cf} checked, expected ${expected.positions.CFGroup}`);
}

const chartPixels = (tab) => tab.evaluate((colours) => {
    const canvas = document.getElementById('Chart1');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const [px, py, pw, ph] = JSON.parse(rectifier.page.frame()).devicePlot;
    const inside = colours.map(() => 0), outside = colours.map(() => 0);
    let hash = 0;
    for (let y = 0; y < canvas.height; ++y) {
        for (let x = 0; x < canvas.width; ++x) {
            const o = (y * canvas.width + x) * 4;
            hash = (Math.imul(hash, 31) + (data[o] << 16 | data[o + 1] << 8 | data[o + 2])) | 0;
            const k = colours.findIndex((c) => c[0] === data[o] && c[1] === data[o + 1] && c[2] === data[o + 2]);
            if (k >= 0)
                ++(x >= px && x < px + pw && y >= py && y < py + ph ? inside : outside)[k];
        }
    }
    const box = canvas.getBoundingClientRect();
    return { inside, outside, plotWidth: pw, hash, size: [canvas.width, canvas.height],
             shown: [box.width * devicePixelRatio, box.height * devicePixelRatio] };
}, Colours);

const isDisabled = (tab, selector) => tab.$eval(selector, (e) => e.disabled);

// Presses a sweep button until it is disabled; false where it never is.
async function pressUntilDisabled(tab, selector) {
    for (let presses = 0; presses <= 25; ++presses) {
        if (await isDisabled(tab, selector))
            return true;
        await tab.click(selector);
    }
    return false;
}

async function pageSamples(tab) {
    return tab.evaluate(() => [0, 1, 2].map((s) => Array.from(rectifier.page.samples(s))));
}

// Each series sample by sample; null in the reference is a value JSON cannot hold.
function compareSamples(actual, expected, fail, what) {
    for (let s = 0; s < expected.length; ++s) {
        const a = actual[s], e = expected[s];
        if (a.length !== e.length) {
            fail(`${what}: series ${s} has ${a.length} samples, the native run ${e.length}`);
            continue;
        }
        const scale = Math.max(...e.map((v) => (v === null ? 0 : Math.abs(v))));
        let off = 0, worst = -1, worstGap = 0;
        for (let i = 0; i < e.length; ++i) {
            const gap = e[i] === null ? (Number.isFinite(a[i]) ? Infinity : 0) : Math.abs(a[i] - e[i]);
            if (!(gap <= Tolerance * scale)) {
                ++off;
                if (!(gap <= worstGap)) { worst = i; worstGap = gap; }
            }
        }
        if (off)
            fail(`${what}: series ${s} differs from the native run in ${off} of ${e.length} samples beyond ` +
                 `${Tolerance} of ${scale}; worst at ${worst}: ${a[worst]} against ${e[worst]}`);
    }
}

async function axeViolations(tab) {
    await tab.addScriptTag({ content: axeSource });
    return tab.evaluate(async () => {
        const result = await axe.run(document);
        return result.violations.map((v) => ({
            id: v.id, impact: v.impact, help: v.help,
            nodes: v.nodes.map((n) => ({ target: n.target.join(' '), html: n.html, summary: n.failureSummary })),
        }));
    });
}

function reportViolations(violations, fail, what) {
    for (const v of violations) {
        const nodes = v.nodes.map((n) => `\n    at ${n.target}: ${n.html}\n      ${n.summary.replace(/\n/g, '\n      ')}`);
        fail(`${what}: ${v.id} (${v.impact}): ${v.help}${nodes.join('')}`);
    }
}

// A sample of series s whose drawn point the press test gives to that series, and the
// sample it answers with: the first segment or sample within the stroke's band, often an
// earlier one. Searched from a third of the way on, so that the values are not all zero.
const topSample = (tab, s) => tab.evaluate((s) => {
    const page = rectifier.page;
    const n = page.samples(s).length;
    for (let k = 0; k < n; ++k) {
        const i = (Math.floor(n / 3) + k) % n;
        const p = page.samplePoint(s, i);
        const reply = page.press(p.x, p.y);
        if (reply && JSON.parse(reply).series === s)
            return { drawn: i, hit: JSON.parse(reply).index };
    }
    return null;
}, s);

// ---- The checks ----

async function testProgram(program) {
    let ref;
    try {
        ref = JSON.parse(execFileSync(reference, [program, Decimal], { maxBuffer: 1 << 28, encoding: 'utf8' }));
    } catch (e) {
        ++failed;
        console.log(`FAIL ${program}: the native reference: ${e.message}`);
        return;
    }
    const start = JSON.parse(ref.default);
    const sliders = Object.keys(ref.afterKey);

    await check(program, 'start-up state, captions and controls', async (open, fail) => {
        const tab = await open();
        const decimal = await tab.evaluate(() => (0.5).toLocaleString().charAt(1));
        if (decimal !== Decimal)
            fail(`Chromium's decimal separator is ${JSON.stringify(decimal)}, not ${JSON.stringify(Decimal)}: ` +
                 `the ${Locale} locale did not take, so no caption can match`);
        await expectState(tab, ref.default, fail, 'at start-up');
        const ranges = await tab.$$eval('input[type=range]', (all) => all.map((e) => e.id).sort());
        if (JSON.stringify(ranges) !== JSON.stringify([...sliders].sort()))
            fail(`the sliders are ${ranges.join(', ')}; expected ${[...sliders].sort().join(', ')}`);
        const seen = await shown(tab, namesOf(start));
        if (seen.imax !== start.imax)
            fail(`ImaxGroup has item ${seen.imax} checked, expected ${start.imax}`);
        const buttons = [await isDisabled(tab, '#ShrinkButton'), await isDisabled(tab, '#GrowButton')];
        if (buttons[0] !== !start.shrinkEnabled || buttons[1] !== !start.growEnabled)
            fail(`the sweep buttons are ${buttons.map((d) => (d ? 'disabled' : 'enabled')).join(' and ')} at start-up`);
    });

    // Reloaded for every key, so that each step is from the start-up positions.
    await check(program, 'a slider moved by each of its keys', async (open, fail) => {
        for (const name of sliders) {
            for (const [key, expected] of Object.entries(ref.afterKey[name])) {
                const tab = await open();
                await tab.focus(`#${name}`);
                await tab.keyboard.press(key);
                await expectState(tab, expected, fail, `${key} on ${name}`);
                await tab.close();
            }
        }
    });

    await check(program, 'each CFGroup item', async (open, fail) => {
        const tab = await open();
        for (let item = 0; item < ref.cfItems.length; ++item) {
            await tab.click(`fieldset#CFGroup input[type=radio][value="${item}"]`);
            await expectState(tab, ref.cfItems[item], fail, `CFGroup item ${item}`);
        }
    });

    for (const ratio of [1, 2]) {
        await check(program, `the three curves drawn, at pixel ratio ${ratio}`, async (open, fail) => {
            const tab = await open({ ratio });
            const p = await chartPixels(tab);
            // Drawn in the screen's own pixels, not scaled up blurred; rounding the chart's
            // size may cost a pixel or two.
            if (p.size.some((n, k) => Math.abs(n / p.shown[k] - 1) > 0.02))
                fail(`the canvas has ${p.size.join(' x ')} pixels for ${p.shown.map(Math.round).join(' x ')} on the screen`);
            // A curve runs the whole plot's width, its stroke covering at least one pixel of
            // nearly every column fully; blended edge pixels are not counted.
            const least = p.plotWidth;
            Colours.forEach((c, s) => {
                const hex = '#' + c.map((v) => v.toString(16).padStart(2, '0')).join('');
                if (p.inside[s] < least)
                    fail(`series ${s} (${hex}) has ${p.inside[s]} pixels of its colour in the plot, fewer than ${least}`);
                if (p.outside[s] > 0)
                    fail(`series ${s} (${hex}) has ${p.outside[s]} pixels of its colour outside the plot`);
            });
        });

        await check(program, `a press on each curve opens its readout, at pixel ratio ${ratio}`, async (open, fail) => {
            const tab = await open({ ratio });
            const viewport = tab.viewport();
            for (const s of [2, 1, 0]) {
                const sample = await topSample(tab, s);
                if (!sample) {
                    fail(`no sample of series ${s} is hit as that series: its curve lies under the others everywhere`);
                    continue;
                }
                const { drawn, hit } = sample;
                const at = await tab.evaluate((s, i) => rectifier.samplePoint(s, i), s, drawn);
                const where = `a press at (${at.x}, ${at.y}) on sample ${drawn} of series ${s}`;
                if (at.x < 0 || at.y < 0 || at.x >= viewport.width || at.y >= viewport.height) {
                    fail(`${where}: the point is outside the window`);
                    continue;
                }
                await tab.mouse.click(at.x, at.y);
                const opened = await tab.waitForFunction(() => document.getElementById('Readout').open, { timeout: DialogTimeout })
                    .then(() => true, () => false);
                if (!opened) {
                    fail(`${where} opened no readout`);
                    continue;
                }
                const [title, text] = await tab.evaluate(() => ['ReadoutTitle', 'ReadoutText'].map((id) => document.getElementById(id).textContent));
                if (title !== ref.program)
                    fail(`${where}: the readout is titled ${JSON.stringify(title)}, expected ${JSON.stringify(ref.program)}`);
                if (text !== ref.readouts[s][hit])
                    fail(`${where}: the readout says ${JSON.stringify(text)}, expected that of sample ${hit}: ${JSON.stringify(ref.readouts[s][hit])}`);
                await tab.click('#ReadoutOk');
                const closed = await tab.waitForFunction(() => !document.getElementById('Readout').open, { timeout: DialogTimeout })
                    .then(() => true, () => false);
                if (!closed) {
                    fail('ReadoutOk left the readout open');
                    break;
                }
            }
        });
    }

    await check(program, 'the samples at start-up equal the native run', async (open, fail) => {
        const tab = await open();
        const spacing = await tab.evaluate(() => rectifier.page.sampleSpacing());
        if (spacing !== ref.sampleSpacing)
            fail(`the sample spacing is ${spacing} ms, the native one ${ref.sampleSpacing} ms`);
        compareSamples(await pageSamples(tab), ref.samples, fail, 'at start-up');
    });

    await check(program, 'the sweep buttons', async (open, fail) => {
        const tab = await open();
        const expectSweep = async (halfPeriods, what) => {
            const state = JSON.parse(await stateText(tab));
            if (state.halfPeriods !== halfPeriods)
                fail(`${what}: the sweep is ${state.halfPeriods} half-periods, expected ${halfPeriods}`);
            const seen = await shown(tab, namesOf(start));
            for (const [name, text] of Object.entries(start.captions))
                if (seen.captions[name] !== text)
                    fail(`${what}: ${name} shows ${JSON.stringify(seen.captions[name])}, expected it unchanged: ${JSON.stringify(text)}`);
        };
        await tab.click('#ShrinkButton');
        await expectSweep(start.halfPeriods - 1, 'one press of ShrinkButton');
        if (!await pressUntilDisabled(tab, '#ShrinkButton'))
            fail('ShrinkButton never became disabled');
        await expectSweep(1, 'ShrinkButton pressed until disabled');
        await tab.click('#GrowButton');
        await expectSweep(2, 'one press of GrowButton after that');
        if (await isDisabled(tab, '#ShrinkButton'))
            fail('ShrinkButton stays disabled after GrowButton');
        if (!await pressUntilDisabled(tab, '#GrowButton'))
            fail('GrowButton never became disabled');
        await expectSweep(ref.halfPeriodsMax, 'GrowButton pressed until disabled');
        compareSamples(await pageSamples(tab), ref.samples20, fail, `after ${ref.halfPeriodsMax} half-periods`);
    });

    await check(program, 'each ImaxGroup item rescales the chart', async (open, fail) => {
        const tab = await open();
        const items = await tab.$$eval('fieldset#ImaxGroup input[type=radio]', (all) => all.map((e) => Number(e.value)));
        if (items.length < 2)
            fail(`ImaxGroup has ${items.length} items`);
        for (const item of items.filter((v) => v !== start.imax).concat(start.imax)) {
            const before = await tab.evaluate(() => rectifier.redraws);
            const look = (await chartPixels(tab)).hash;
            await tab.click(`fieldset#ImaxGroup input[type=radio][value="${item}"]`);
            const state = JSON.parse(await stateText(tab));
            if (state.imax !== item)
                fail(`ImaxGroup item ${item} gives imax ${state.imax}`);
            if (await tab.evaluate(() => rectifier.redraws) <= before)
                fail(`ImaxGroup item ${item} did not redraw the chart`);
            else if ((await chartPixels(tab)).hash === look)
                fail(`ImaxGroup item ${item} left the chart looking the same`);
            if (JSON.stringify(state.positions) !== JSON.stringify(start.positions) ||
                JSON.stringify(state.captions) !== JSON.stringify(start.captions))
                fail(`ImaxGroup item ${item} changed the setting: ${JSON.stringify(state)}`);
        }
    });

    await check(program, 'F2 shows and hides the measurements', async (open, fail) => {
        const tab = await open();
        const expected = JSON.parse(ref.measurements).rows;
        await tab.keyboard.press('F2');
        const rows = await tab.evaluate(() => {
            const panel = document.getElementById('MeasurePanel');
            return panel.hidden ? null : [...panel.querySelectorAll('tbody tr')].map((tr) => [...tr.cells].map((c) => c.textContent));
        });
        if (rows === null)
            fail('F2 left #MeasurePanel hidden');
        else if (JSON.stringify(rows) !== JSON.stringify(expected))
            fail(`the rows are ${JSON.stringify(rows)}, the native ones ${JSON.stringify(expected)}`);
        await tab.keyboard.press('F2');
        if (!await tab.evaluate(() => document.getElementById('MeasurePanel').hidden))
            fail('a second F2 left #MeasurePanel shown');
    });

    for (const dark of [false, true]) {
        const scheme = dark ? 'dark' : 'light';
        await check(program, `no accessibility violations, ${scheme}, measurements shown`, async (open, fail) => {
            const tab = await open({ dark });
            await tab.keyboard.press('F2');
            reportViolations(await axeViolations(tab), fail, scheme);
        });
    }

    await check(program, `no sideways scrolling at ${Phone.width} px`, async (open, fail) => {
        const tab = await open({ ...Phone, ratio: 2 });
        const { scrollWidth, wide } = await tab.evaluate((limit) => ({
            scrollWidth: document.documentElement.scrollWidth,
            wide: [...document.querySelectorAll('body *')]
                .filter((e) => e.getBoundingClientRect().right > limit)
                .slice(0, 5)
                .map((e) => `${e.tagName.toLowerCase()}${e.id ? '#' + e.id : ''} reaches ${Math.round(e.getBoundingClientRect().right)} px`),
        }), Phone.width);
        if (scrollWidth > Phone.width)
            fail(`the page is ${scrollWidth} px wide; ${wide.join(', ')}`);
    });

    if (shots) {
        await check(program, `screenshots in ${shots}`, async (open) => {
            mkdirSync(shots, { recursive: true });
            const sizes = [['desktop-1x', { ...Desktop, ratio: 1 }], ['desktop-2x', { ...Desktop, ratio: 2 }],
                           ['phone', { ...Phone, ratio: 2 }]];
            for (const [size, options] of sizes) {
                for (const dark of [false, true]) {
                    const tab = await open({ ...options, dark });
                    await tab.screenshot({ path: join(shots, `${program}-${size}-${dark ? 'dark' : 'light'}.png`), fullPage: true });
                    await tab.close();
                }
            }
        });
    }
}

try {
    for (const program of ['pontel', 'dravik'])
        await testProgram(program);
} finally {
    await closeBrowser();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
