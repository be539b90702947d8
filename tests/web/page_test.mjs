// Both browser pages in the system's headless Chromium, held to what the native C++ gives
// (tools/page-reference, and the trace tool for the exports): captions, keyboard steps, a
// typed value, curves, presses, the sweep, the current scale, the capacitor, the
// measurements, a pinned run beside the live one, the chart's cursor, the chart's menu and
// exports, accessibility, a phone's width, the samples, the language (chosen from the address
// and the browser's, and switched from the menu) and the index.
// Every request but for the page's own file and data URLs is refused: a page must work
// offline and alone, copied anywhere without the build's other files.
// usage: node page_test.mjs BUILD_WEB_DIR PAGE_REFERENCE RECTIFIER_TRACE [SCREENSHOT_DIR]
// SCREENSHOT_DIR may also come from RECTIFIER_SCREENSHOTS; CHROMIUM names the browser;
// RECTIFIER_CHECK, a regular expression, runs only the checks whose "program: name" it finds.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from './chromium.mjs';

const [buildWeb, reference, trace, shotsArgument] = process.argv.slice(2);
if (!buildWeb || !reference || !trace) {
    console.error('usage: node page_test.mjs BUILD_WEB_DIR PAGE_REFERENCE RECTIFIER_TRACE [SCREENSHOT_DIR]');
    process.exit(2);
}
const shots = shotsArgument || process.env.RECTIFIER_SCREENSHOTS || '';
const only = process.env.RECTIFIER_CHECK ? new RegExp(process.env.RECTIFIER_CHECK) : null;
// The texts by language and key, as the build wrote them for the pages (tools/catalogue.py).
const catalogue = JSON.parse(readFileSync(resolve(buildWeb, 'generated', 'catalogue.json'), 'utf8'));
const fillIn = (text, ...values) => text.replace(/\{(\d)\}/g, (_, n) => values[n - 1]);
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// The separator the reference is asked for: what the page shows in the ru-RU locale.
const Locale = 'ru-RU';
const Decimal = ',';
const Desktop = { width: 800, height: 560 };
const Phone = { width: 360, height: 740 };
const Colours = [[0xff, 0x00, 0x00], [0x00, 0x80, 0x00], [0xff, 0xff, 0x00]];  // the three curves

// Switch-on peaks beyond the scale, as a teacher shows them: slider positions, the
// capacitance item, the curve that leaves the chart and its mark's text.
const OffScale = {
    pontel: { sliders: { R1track: 2, R2track: 10, Fi0track: 90 }, cf: 1, series: 0, text: '1549 А', english: '1549 A' },
    dravik: { sliders: { R1track: 2, R3track: 0, L1track: 10, R2track: 1000, Fi0track: -90 }, cf: 8, series: 2,
              text: '603 В', english: '603 V' },
};

// The sliders and the capacitance of such a setting, moved as a user would.
const setOffScale = (tab, { sliders, cf }) => tab.evaluate(({ sliders, cf }) => {
    for (const [id, value] of Object.entries(sliders)) {
        const input = document.getElementById(id);
        input.value = value;
        input.dispatchEvent(new Event('input'));
    }
    document.querySelector(`fieldset#CFGroup input[type=radio][value="${cf}"]`).click();
}, { sliders, cf });

// The decimal sign each language of the catalogue takes, as the page takes it from Intl; the
// reference is asked for the same.
const DecimalOf = Object.fromEntries(Object.keys(catalogue).map((lang) =>
    [lang, new Intl.NumberFormat(lang).formatToParts(0.5).find((p) => p.type === 'decimal').value]));

// A value typed in R1's place, which both programs have from 0.2 to 50 ohms in steps of 0.1:
// set on the grid in either decimal sign, pasted as well, or refused with the range said and
// the value kept; Esc leaves it as it was.
const TypedValues = [
    { typed: '2,5', position: 25 },
    { typed: '2.53', position: 25 },
    { typed: '3,5', paste: true, position: 35 },
    { typed: '51', refused: true },
    { typed: 'abc', refused: true },
    { typed: '7', key: 'Escape' },
];
const R1Range = ['0.2', '50', '0.1'];

// Both schemes in every language: a text's length or script must cost no accessibility.
const AccessibilityRuns = Object.keys(catalogue).flatMap((lang) => [[lang, false], [lang, true]]);

// How a page picks its language: the address's lang= first, else the first of the browser's
// languages it has, else English; an address naming a language it lacks is said, and the
// browser's is taken. qaa and qab stand for languages the catalogue lacks: ISO 639 keeps qaa to
// qtz for local use, and tools/catalogue.py refuses a po file named by one.
const LanguageChoices = [
    { languages: 'ru-RU', lang: 'ru' },
    { languages: 'en-US', lang: 'en' },
    { languages: 'qaa-ZZ', lang: 'en' },
    { languages: 'qaa-ZZ,ru', lang: 'ru' },
    { languages: 'ru-RU', fragment: '#lang=en', lang: 'en' },
    { languages: 'en-US', fragment: '#half-periods=3&lang=ru', lang: 'ru' },
    { languages: 'ru-RU', fragment: '#lang=qab', lang: 'ru', unknown: 'qab' },
    { languages: 'qaa-ZZ', fragment: '#lang=qab', lang: 'en', unknown: 'qab' },
];

// A switch by the chart's menu, in a Russian browser, from either language to the other: the
// address is the present setting's whole link, lang= with it.
const LanguageSwitches = [
    { fragment: '#half-periods=3', to: 'en' },
    { fragment: '#lang=en&half-periods=3', to: 'ru' },
];

// The index by the pages' rule, and in the source language where no script runs.
const IndexTexts = ['Title', 'PontelSummary', 'DravikSummary', 'IndexOffline'];
const IndexCases = [
    { languages: 'ru-RU', lang: 'ru' },
    { languages: 'qaa-ZZ,en-GB', lang: 'en' },
    { languages: 'en-US', fragment: '#lang=ru', lang: 'ru' },
    { languages: 'en-US', script: false, lang: 'ru' },
];

const Tolerance = 1e-12;  // of a series' largest magnitude: the WebAssembly build may round differently
const ReadyTimeout = 20000;
const DialogTimeout = 5000;  // the readout opens and closes at once; this is room for a busy machine
const DownloadTimeout = 10000;  // a download is written at once; room for a busy machine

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

// Whether the program's page gets ready, as it says once its program runs, before `failure`
// settles; the index, which has no program, is ready once loaded.
const pageReady = (tab, program, failure = new Promise(() => {})) => program === 'index' || Promise.race([
    tab.waitForFunction(() => document.documentElement.dataset.ready === 'true', { timeout: ReadyTimeout })
        .then(() => true, () => false),
    failure.then(() => false),
]);

// Console warnings by tab, for the checks of what a page says there.
const warningsOf = new WeakMap();

// A fresh tab with the program's page (or the index), ready. `languages` are the browser's, best
// first, and its locale the first of them; `fragment` ends the address. Console errors,
// uncaught exceptions and refused requests go to `trouble`, which the check that opened the tab
// reports.
async function openPage(program, { width = Desktop.width, height = Desktop.height, ratio = 1, dark = false,
                                   languages = Locale, fragment = '', script = true } = {}) {
    if (neverReady.has(program))
        throw new Error(`the page did not become ready within ${ReadyTimeout / 1000} s before; not tried again`);
    const tab = await browser.newPage();
    const trouble = [];
    const warnings = [];
    warningsOf.set(tab, warnings);
    const address = pathToFileURL(resolve(buildWeb, `${program}.html`)).href;
    tab.on('console', (m) => {
        if (m.type() === 'error')
            trouble.push(`console error: ${m.text()}`);
        else if (m.type() === 'warn')
            warnings.push(m.text());
    });
    tab.on('pageerror', (e) => trouble.push(`uncaught exception: ${e.message}`));
    await tab.setRequestInterception(true);
    tab.on('request', (r) => {
        const url = r.url().split('#')[0];
        if (url === address || url.startsWith('data:')) {
            r.continue();
        } else {
            trouble.push(`refused a request for ${url}`);
            r.abort();
        }
    });
    // --lang only takes where Chromium has the locale's resources (chromium-l10n), and headless
    // it leaves navigator.languages in English: the tab's locale, which Intl reads, and its
    // languages, which the page chooses its own from, are set here.
    const cdp = await tab.createCDPSession();
    await cdp.send('Emulation.setLocaleOverride', { locale: languages.split(',')[0] });
    await cdp.send('Emulation.setUserAgentOverride', { userAgent: await browser.userAgent(), acceptLanguage: languages });
    await tab.setJavaScriptEnabled(script);
    await tab.setViewport({ width, height, deviceScaleFactor: ratio });
    await tab.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: dark ? 'dark' : 'light' }]);
    // An exception while the page starts ends the wait: it will not become ready then.
    let thrown;
    const failure = new Promise((done) => { thrown = done; });
    tab.once('pageerror', () => thrown());
    await tab.goto(address + fragment);
    const ready = await pageReady(tab, program, failure);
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
    if (only && !only.test(`${program}: ${name}`))
        return;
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

// ---- Keys, the menu, the readout and the panel ----

// A key with its modifiers as the commands name them: "F3", "Shift+F3", "Ctrl+Shift+C".
async function press(tab, combination) {
    const modifiers = combination.split('+');
    const key = modifiers.pop();
    const held = modifiers.map((m) => (m === 'Ctrl' ? 'Control' : m));
    for (const m of held)
        await tab.keyboard.down(m);
    await tab.keyboard.press(key === ' ' ? 'Space' : key);
    for (const m of held.reverse())
        await tab.keyboard.up(m);
}

// The readout's title and text once it is open; null where it does not open.
async function readoutOpened(tab) {
    const opened = await tab.waitForFunction(() => document.getElementById('Readout').open, { timeout: DialogTimeout })
        .then(() => true, () => false);
    return opened ? tab.evaluate(() => ['ReadoutTitle', 'ReadoutText'].map((id) => document.getElementById(id).textContent))
                  : null;
}

// Closes the readout with its button; false where it stays open.
async function closeReadout(tab) {
    await tab.click('#ReadoutOk');
    return tab.waitForFunction(() => !document.getElementById('Readout').open, { timeout: DialogTimeout })
        .then(() => true, () => false);
}

// The chart's menu opened by a right press on the chart where no curve lies.
async function openMenuByMouse(tab) {
    const at = await tab.evaluate(() => {
        const [x, y, w, h] = JSON.parse(rectifier.page.frame()).plot;
        for (let py = y + 2; py < y + h; py += 3)
            for (let px = x + w - 3; px > x; px -= 3)
                if (!rectifier.page.press(px + 0.5, py + 0.5))
                    return rectifier.clientPoint(px + 0.5, py + 0.5);
        return null;
    });
    if (!at)
        throw new Error('the chart has no point free of curves to open its menu at');
    await tab.mouse.click(at.x, at.y, { button: 'right' });
    if (await tab.$eval('#ChartMenu', (m) => m.hidden))
        throw new Error(`a right press at (${at.x}, ${at.y}) left #ChartMenu hidden`);
}

const commandsOf = async (tab) => JSON.parse(await tab.evaluate(() => rectifier.page.layout())).commands;
// The element id of a menu entry: the measurements' is named, the others carry their command's id.
const itemId = (command) => command.name === 'Measurements' ? 'MeasureItem' : `Command${command.id}`;

// The selector of a command's menu entry, by the name the layout gives the command.
async function commandItem(tab, name) {
    const command = (await commandsOf(tab)).find((c) => c.name === name);
    if (!command)
        throw new Error(`the layout has no chart command named ${name}`);
    return '#' + itemId(command);
}

// A command of the chart's menu, by its name in the layout, chosen with the mouse.
async function chooseCommand(tab, name) {
    await openMenuByMouse(tab);
    await tab.click(await commandItem(tab, name));
}

// The panel as shown: its heading, column titles and cells; null while it is hidden.
const panelShown = (tab) => tab.evaluate(() => {
    const panel = document.getElementById('MeasurePanel');
    if (panel.hidden)
        return null;
    return {
        setting: document.getElementById('MeasureSetting').textContent,
        columns: [...panel.querySelectorAll('thead th')].map((c) => c.textContent),
        rows: [...panel.querySelectorAll('tbody tr')].map((tr) => [...tr.cells].map((c) => c.textContent)),
        titles: [...panel.querySelectorAll('tbody tr')].map((tr) => [...tr.cells].map((c) => c.title)),
    };
});

// The panel against a native MeasurementsJson text; what it shows is returned for more checks.
async function expectPanel(tab, nativeText, fail, what) {
    const shown = await panelShown(tab);
    if (!shown) {
        fail(`${what}: the measurement panel is hidden`);
        return null;
    }
    const m = JSON.parse(nativeText);
    // The rule's cells carry what it assumes as their title, as the window's tooltip.
    const titles = m.rows.map((row, r) => row.map((_, i) => (m.columns[i].key === 'rule' ? m.tips[r] : '')));
    const expected = { setting: m.setting, columns: m.columns.map((c) => c.title), rows: m.rows, titles };
    for (const key of ['setting', 'columns', 'rows', 'titles'])
        if (JSON.stringify(shown[key]) !== JSON.stringify(expected[key]))
            fail(`${what}: the panel's ${key} is ${JSON.stringify(shown[key])}, the native ${JSON.stringify(expected[key])}`);
    return shown;
}

const ComparisonColumns = ['Сравнение', 'Разница'];

// The start-up setting pinned (by F3 or the menu), then the reference's slider to its end.
async function pinAndChange(tab, ref, how) {
    if (how === 'F3')
        await press(tab, 'F3');
    else
        await chooseCommand(tab, 'Pin');
    await tab.focus(`#${ref.compare.slider}`);
    await tab.keyboard.press('End');
}

const chartFocused = (tab) => tab.evaluate(() => document.activeElement === document.getElementById('Chart1'));

// The chart's accessible description as Chromium's accessibility tree has it.
async function chartDescription(tab) {
    const node = await tab.accessibility.snapshot({ root: await tab.$('#Chart1'), interestingOnly: false });
    return node ? node.description || '' : null;
}

// The share of the plot's rows in which a logical pixel column is drawn in the page's text
// colour: a cursor's line. At a ratio that is no whole number the line's edges blend with
// the ground, so a row counts where its pixel nearest the text colour is nearer to it than
// to the ground.
const columnShare = (tab, x) => tab.evaluate((x) => {
    const canvas = document.getElementById('Chart1');
    const frame = JSON.parse(rectifier.page.frame());
    const [, py, , ph] = frame.devicePlot;
    const first = Math.floor(Math.floor(x) * frame.ratio), last = Math.ceil((Math.floor(x) + 1) * frame.ratio) - 1;
    const width = last - first + 1;
    const data = canvas.getContext('2d').getImageData(first, py, width, ph).data;
    const rgb = (name) => {
        const probe = document.createElement('canvas').getContext('2d');
        probe.fillStyle = getComputedStyle(document.documentElement).getPropertyValue(name);
        probe.fillRect(0, 0, 1, 1);
        return probe.getImageData(0, 0, 1, 1).data;
    };
    const [text, face] = [rgb('--text'), rgb('--face')];
    const gap = (o, c) => Math.abs(data[o] - c[0]) + Math.abs(data[o + 1] - c[1]) + Math.abs(data[o + 2] - c[2]);
    let inked = 0;
    for (let row = 0; row < ph; ++row) {
        let nearest = row * width * 4;
        for (let o = nearest; o < (row + 1) * width * 4; o += 4)
            if (gap(o, text) < gap(nearest, text))
                nearest = o;
        inked += gap(nearest, text) < gap(nearest, face);
    }
    return inked / ph;
}, x);

// What the pinned curves add to the chart: captured with them, then compared after the unpin.
// Each pinned curve is followed along its length in steps of a device pixel where no other
// curve lies near: a dashed stroke in its colour covers some of those points and not others.
// Every pixel the pin added must lie on a pinned curve of that colour, and the live curves'
// points must look the same with the pinned run under them.
const capturePinned = (tab) => tab.evaluate(() => {
    const canvas = document.getElementById('Chart1');
    window.pinnedCapture = {
        image: canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height),
        curves: [0, 1, 2, 3, 4, 5].map((s) => Array.from(rectifier.page.curve(s))),
    };
});
const pinnedLook = (tab, colours) => tab.evaluate((colours) => {
    const canvas = document.getElementById('Chart1');
    const { image, curves } = window.pinnedCapture;
    const live = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const frame = JSON.parse(rectifier.page.frame());
    const { stroke, ratio } = frame;
    const centre = -Math.floor(stroke / 2) + stroke / 2;
    const css = (name) => {
        const probe = document.createElement('canvas').getContext('2d');
        probe.fillStyle = getComputedStyle(document.documentElement).getPropertyValue(name);
        probe.fillRect(0, 0, 1, 1);
        return [...probe.getImageData(0, 0, 1, 1).data.slice(0, 3)];
    };
    // The curves' colours first, then what else the chart is painted with.
    const palette = [...colours, css('--face'), css('--text'), [128, 128, 128]];
    const kind = (data, x, y) => {
        const o = (y * canvas.width + x) * 4;
        let best = 0, bestGap = Infinity;
        palette.forEach((c, k) => {
            const gap = Math.abs(data[o] - c[0]) + Math.abs(data[o + 1] - c[1]) + Math.abs(data[o + 2] - c[2]);
            if (gap < bestGap) { best = k; bestGap = gap; }
        });
        return best;
    };
    // Curves stroked wide into a mask: where a pixel lies within `margin` of them.
    const mask = (which, margin) => {
        const m = document.createElement('canvas');
        m.width = canvas.width;
        m.height = canvas.height;
        const ctx = m.getContext('2d');
        ctx.lineWidth = stroke + 2 * margin;
        ctx.lineCap = 'round';
        ctx.lineJoin = 'round';
        for (const s of which) {
            const p = curves[s];
            ctx.beginPath();
            for (let i = 0; i < p.length; i += 2)
                ctx.lineTo(p[i] + centre, p[i + 1] + centre);
            ctx.stroke();
        }
        const alpha = ctx.getImageData(0, 0, m.width, m.height).data;
        return (x, y) => alpha[(y * m.width + x) * 4 + 3] > 0;
    };
    const [dx, dy, dw, dh] = frame.devicePlot;
    const inPlot = (x, y) => x >= dx && x < dx + dw && y >= dy && y < dy + dh;
    const onPinned = mask([3, 4, 5], 2);
    const result = [];
    for (let k = 0; k < 3; ++k) {
        const near = mask([0, 1, 2, 3, 4, 5].filter((s) => s !== 3 + k), 2 * ratio + 1);
        const p = curves[3 + k];
        let eligible = 0, covered = 0;
        for (let i = 2; i < p.length; i += 2) {
            const [x0, y0, x1, y1] = [p[i - 2], p[i - 1], p[i], p[i + 1]];
            const steps = Math.max(1, Math.ceil(Math.hypot(x1 - x0, y1 - y0)));
            for (let t = 0; t < steps; ++t) {
                const x = Math.floor(x0 + (x1 - x0) * t / steps + centre);
                const y = Math.floor(y0 + (y1 - y0) * t / steps + centre);
                if (!inPlot(x, y) || near(x, y))
                    continue;
                ++eligible;
                covered += kind(image.data, x, y) === k;
            }
        }
        let added = 0, stray = 0;
        for (let y = dy; y < dy + dh; ++y)
            for (let x = dx; x < dx + dw; ++x)
                if (kind(image.data, x, y) === k && kind(live.data, x, y) !== k) {
                    ++added;
                    stray += !onPinned(x, y);
                }
        const same = p.length === curves[k].length && p.every((v, i) => v === curves[k][i]);
        result.push({ same, eligible, covered, added, stray });
    }
    // The live curves' own points where their colour shows: it must still show there with the
    // pinned run under them. Their blended edges take the pinned colours, so only the class counts.
    let points = 0, changed = 0;
    for (let s = 0; s < 3; ++s) {
        const p = curves[s];
        for (let i = 0; i < p.length; i += 2) {
            const x = Math.floor(p[i] + centre), y = Math.floor(p[i + 1] + centre);
            if (!inPlot(x, y) || kind(live.data, x, y) !== s)
                continue;
            ++points;
            changed += kind(image.data, x, y) !== s;
        }
    }
    return { series: result, points, changed };
}, colours);

// A download of the chart's menu, read and taken away: the file the page names
// <program>.<suffix> in `folder`, once the browser has written it whole.
async function downloaded(tab, name, file, folder, choose = () => chooseCommand(tab, name)) {
    const path = join(folder, file);
    rmSync(path, { force: true });
    await choose();
    const until = Date.now() + DownloadTimeout;
    while (Date.now() < until) {
        const names = readdirSync(folder);
        if (names.includes(file) && !names.some((n) => n.endsWith('.crdownload'))) {
            const content = readFileSync(path);
            rmSync(path);
            return content;
        }
        await new Promise((done) => setTimeout(done, 50));
    }
    throw new Error(`no ${file} arrived in ${folder} within ${DownloadTimeout / 1000} s of choosing ${name}`);
}

// The trace tool's arguments for the page's setting.
const traceArguments = (ref, state) => [
    `--circuit=${ref.trace.circuit}`,
    ...Object.entries(ref.trace.options).map(([name, [option, decimals]]) =>
        `${option}=${(state.positions[name] / 10 ** decimals).toFixed(decimals)}`),
    `--c1=${ref.trace.c1[state.positions.CFGroup]}`,
    `--half-periods=${state.halfPeriods}`,
];

// The page's CSV against a native one: the same lines and fields, each the same text, or
// where the WebAssembly build rounds differently (its sine may differ by an ulp) a number
// within Tolerance of its column's largest. Two texts of one number are a fault of the
// writer, not of the arithmetic.
function compareCsv(actual, expected, fail, what) {
    const [a, e] = [actual, expected].map((text) => text.split('\n').map((line) => line.split(',')));
    if (a.length !== e.length || a[0].join() !== e[0].join()) {
        fail(`${what}: ${a.length} lines headed ${a[0].join()}, the native ${e.length} headed ${e[0].join()}`);
        return;
    }
    const scale = e[0].map((_, c) => Math.max(...e.slice(1).map((row) => Math.abs(Number(row[c]) || 0))));
    let apart = 0, reworded = 0, first = null;
    for (let i = 1; i < e.length; ++i) {
        for (let c = 0; c < e[i].length; ++c) {
            if (a[i][c] === e[i][c])
                continue;
            const [x, y] = [a[i][c], e[i][c]].map((text) => (text === '' || text === undefined ? NaN : Number(text)));
            const fault = x === y ? ++reworded : !(Math.abs(x - y) <= Tolerance * scale[c]) ? ++apart : 0;
            if (fault && !first)
                first = `line ${i + 1}, ${e[0][c]}: ${a[i][c]} against ${e[i][c]}`;
        }
    }
    if (apart || reworded)
        fail(`${what}: ${apart} fields apart beyond ${Tolerance} of their column's largest and ${reworded} ` +
             `the same number written otherwise; first at ${first}`);
}

// An SVG document as the page's own parser reads it.
const svgLook = (tab, text) => tab.evaluate((text) => {
    const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
    const error = doc.querySelector('parsererror');
    const root = doc.documentElement;
    const ground = root.querySelector(':scope > rect');
    return {
        error: error ? error.textContent : null,
        root: root.localName,
        live: root.querySelectorAll('path.live').length,
        reference: root.querySelectorAll('path.reference').length,
        ground: ground ? ground.getAttribute('fill') : null,
        face: getComputedStyle(document.documentElement).getPropertyValue('--face').trim(),
    };
}, text);

// ---- Languages ----

// Where the page shows or speaks a Cyrillic letter outside the language menu, which names each
// language in itself: its title; every text and attribute in the body, hidden ones too, but
// for the scripts and the bilingual <noscript>; what the program draws on the chart (its scene
// with the cursor, and the marks) and on the diagram.
const cyrillicShown = (tab) => tab.evaluate(() => {
    const cyrillic = /\p{Script=Cyrillic}/u;
    const found = [];
    const note = (where, text) => { if (cyrillic.test(text)) found.push(`${where}: ${JSON.stringify(text)}`); };
    note('the title', document.title);
    const languageMenu = document.getElementById('LanguageMenu');
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT, {
        acceptNode: (n) => (n === languageMenu || ['SCRIPT', 'NOSCRIPT'].includes(n.nodeName) ? NodeFilter.FILTER_REJECT
                                                                                             : NodeFilter.FILTER_ACCEPT),
    });
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
        if (n.nodeType === Node.TEXT_NODE)
            note(`a text in ${n.parentElement.id || n.parentElement.localName}`, n.data);
        else
            for (const a of n.attributes)
                note(`${a.name} of ${n.id || n.localName}`, a.value);
    }
    const page = rectifier.page;
    const layout = JSON.parse(page.layout());
    note("the chart's scene", page.scene(true, -1));
    note("the chart's marks", JSON.stringify(JSON.parse(page.frame()).marks));
    note('the diagram', JSON.stringify([layout.schematic, layout.annotations]));
    return found;
});

// What a page says and how, element by element: each one's attributes but its style, which
// holds places, and its own texts; its title and language first.
const pageTexts = (tab) => tab.evaluate(() => [
    `<html lang=${document.documentElement.lang}> ${document.title}`,
    ...[...document.body.querySelectorAll('*')].filter((e) => e.localName !== 'script').map((e) => {
        const attributes = [...e.attributes].filter((a) => a.name !== 'style').map((a) => ` ${a.name}="${a.value}"`);
        const texts = [...e.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE).map((n) => n.data);
        return `<${e.localName}${attributes.join('')}> ${JSON.stringify(texts)}`;
    }),
]);

// The chart and the diagram as drawn.
const canvasLook = (tab) => tab.evaluate(() => ['Chart1', 'Image1'].map((id) => document.getElementById(id).toDataURL()));

// What a change of language must leave as it was: the setting, the run's length, the current
// scale, the pinned run, the cursors, the panel, the contrast lines' stroke, the window's
// scale and who has the keyboard.
const keptByLanguage = (tab) => tab.evaluate(() => {
    const { positions, imax, halfPeriods, pinned } = JSON.parse(rectifier.page.state());
    const { a, b } = JSON.parse(rectifier.page.cursor());
    return {
        positions, imax, halfPeriods, pinned,
        sliders: [...document.querySelectorAll('input[type=range]')].map((e) => Number(e.value)),
        cursors: [a.index, b && b.index],
        panel: !document.getElementById('MeasurePanel').hidden,
        stroke: JSON.parse(rectifier.page.frame()).stroke,
        scale: document.getElementById('Form1').style.getPropertyValue('--k'),
        focused: document.activeElement.id,
    };
});

// A language chosen from the chart's menu by the keyboard, as someone who reads none of the
// page's texts would find it: the menu from the chart, then down to the language's own name.
async function chooseLanguage(tab, code) {
    await tab.focus('#Chart1');
    await press(tab, 'Shift+F10');
    const reached = () => tab.evaluate((code) => document.activeElement.lang === code, code);
    for (let k = 0; k < 30 && !await reached(); ++k)
        await tab.keyboard.press('ArrowDown');
    if (!await reached())
        throw new Error(`ArrowDown in the chart's menu reaches no entry in the language ${code}`);
    await tab.keyboard.press('Enter');
}

const ngspiceFound = spawnSync('ngspice', ['--version'], { stdio: 'ignore' }).status === 0;

// ---- The checks ----

async function testProgram(program) {
    // The native reference in each language; `ref` is the Russian one, which most checks hold to.
    const refs = {};
    try {
        for (const [lang, decimal] of Object.entries(DecimalOf))
            refs[lang] = JSON.parse(execFileSync(reference, [program, decimal, lang], { maxBuffer: 1 << 28, encoding: 'utf8' }));
    } catch (e) {
        ++failed;
        console.log(`FAIL ${program}: the native reference: ${e.message}`);
        return;
    }
    const ref = refs.ru;
    const start = JSON.parse(ref.default);
    const sliders = Object.keys(ref.afterKey);

    await check(program, 'one file within 300 KB', async (open, fail) => {
        const bytes = statSync(resolve(buildWeb, `${program}.html`)).size;
        if (bytes > 300000)
            fail(`${program}.html is ${bytes} bytes`);
    });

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

    await check(program, 'a value typed in place of a slider', async (open, fail) => {
        const designed = start.positions.R1track;
        for (const c of TypedValues) {
            const what = `${c.paste ? 'pasted' : 'typed'} ${JSON.stringify(c.typed)}${c.key ? ` then ${c.key}` : ''}`;
            const tab = await open();
            const name = JSON.parse(await tab.evaluate(() => rectifier.page.layout())).sliders
                .find((s) => s.name === 'R1track').label;
            const place = await tab.$eval('#R1track', (e) => JSON.stringify(e.getBoundingClientRect()));
            await tab.focus('#R1track');
            await tab.keyboard.press('Enter');
            const field = () => tab.evaluate(() => {
                const e = document.activeElement;
                return e.type !== 'text' ? null : { label: e.getAttribute('aria-label'), mode: e.inputMode, value: e.value,
                                                    selected: e.selectionStart === 0 && e.selectionEnd === e.value.length,
                                                    place: JSON.stringify(e.getBoundingClientRect()),
                                                    slider: document.getElementById('R1track').checkVisibility() };
            });
            const opened = await field();
            if (!opened || opened.label !== name || opened.mode !== 'decimal' || opened.value !== start.typed.R1track ||
                !opened.selected || opened.place !== place || opened.slider)
                fail(`${what}: Enter on R1track opened ${JSON.stringify(opened)}; expected a decimal field named ${name} ` +
                     `in its place at ${place}, holding ${start.typed.R1track} selected`);
            if (c.paste) {
                const cdp = await tab.createCDPSession();
                await cdp.send('Browser.grantPermissions', { permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] });
                await tab.evaluate((text) => navigator.clipboard.writeText(text), c.typed);
                await press(tab, 'Ctrl+V');
                await tab.waitForFunction((text) => document.activeElement.value === text, { timeout: DialogTimeout }, c.typed)
                    .catch(() => {});
                if (await tab.$eval('#Readout', (d) => d.open))
                    fail(`${what}: Ctrl+V in the field opened ${JSON.stringify(await tab.$eval('#ReadoutText', (e) => e.textContent))}`);
            } else {
                await tab.keyboard.type(c.typed);
            }
            await tab.keyboard.press(c.key ?? 'Enter');
            const notice = () => tab.$eval('#Notice', (e) => [e.textContent, e.getAttribute('role')]);
            if (c.refused) {
                const expected = fillIn(catalogue.ru.ValueRefused, c.typed, name, fillIn(catalogue.ru.LinkRange, ...R1Range.map((v) => v.replace('.', DecimalOf.ru))));
                const [said, role] = await notice();
                if (said !== expected || role !== 'alert')
                    fail(`${what}: the page says ${JSON.stringify(said)} as ${role}; expected the alert ${JSON.stringify(expected)}`);
                const kept = await field();
                if (!kept || kept.value !== c.typed || !kept.selected)
                    fail(`${what}: after the refusal the field is ${JSON.stringify(kept)}; expected it open, the text selected`);
                await tab.keyboard.press('Escape');
            }
            const after = await tab.evaluate(() => ({
                position: rectifier.state().positions.R1track, focused: document.activeElement.id,
                fields: document.querySelectorAll('#Form1 input[type=text]').length,
            }));
            const position = c.position ?? designed;
            if (after.position !== position || after.focused !== 'R1track' || after.fields !== 0)
                fail(`${what}: R1track is at ${after.position}, the focus on ${JSON.stringify(after.focused)}, ` +
                     `${after.fields} fields left; expected ${position}, the focus on the slider, the field gone`);
            if ((await notice())[0])
                fail(`${what}: the notice still says ${JSON.stringify((await notice())[0])}`);
            await tab.close();
        }
    });

    await check(program, "a double click on a slider's caption, or its label at a phone's width, opens its field", async (open, fail) => {
        for (const [where, options] of [['caption', {}], ['label', Phone]]) {
            const tab = await open(options);
            const layoutSliders = JSON.parse(await tab.evaluate(() => rectifier.page.layout())).sliders;
            for (const s of layoutSliders) {
                const target = where === 'caption' ? `#${s.caption}` : `label[for="${s.name}"]`;
                await tab.click(target, { count: 2 });
                const label = await tab.evaluate(() => document.activeElement.type === 'text' &&
                    document.activeElement.getAttribute('aria-label'));
                if (label !== s.label)
                    fail(`a double click on ${s.name}'s ${where} put the keyboard on ${JSON.stringify(label)}, not its field`);
                await tab.keyboard.press('Escape');
            }
            await tab.close();
        }
    });

    await check(program, 'Home and End choose the first and last item of each group', async (open, fail) => {
        const tab = await open();
        for (const group of ['CFGroup', 'ImaxGroup']) {
            const last = await tab.$$eval(`#${group} input[type=radio]`, (all) => all.length - 1);
            await tab.focus(`#${group} input:checked`);
            for (const [key, item] of [['End', last], ['Home', 0]]) {
                await tab.keyboard.press(key);
                const seen = await tab.evaluate((group) => ({
                    focused: Number(document.activeElement.value), checked: Number(document.querySelector(`#${group} input:checked`).value),
                    imax: rectifier.state().imax,
                }), group);
                if (seen.focused !== item || seen.checked !== item)
                    fail(`${key} in ${group}: item ${seen.checked} checked and ${seen.focused} focused, expected ${item}`);
                if (group === 'CFGroup')
                    await expectState(tab, ref.cfItems[item], fail, `${key} in ${group}`);
                else if (seen.imax !== item)
                    fail(`${key} in ${group}: the current scale is item ${seen.imax}`);
            }
        }
    });

    await check(program, 'a peak beyond the scale marked with its value', async (open, fail) => {
        const setting = OffScale[program];
        for (const ratio of [1, 2]) {
            const tab = await open({ ratio });
            if ((await tab.evaluate(() => JSON.parse(rectifier.page.frame()).marks)).length > 0)
                fail(`at ratio ${ratio}: marks at start-up, where every curve stays inside`);
            await setOffScale(tab, setting);
            const mark = await tab.evaluate(() => {
                const frame = JSON.parse(rectifier.page.frame());
                const m = frame.marks[0];
                if (!m)
                    return null;
                // The triangle's pixel two thirds of the way from its tip to its base.
                const [x, y] = [m.triangle[0], m.triangle[1] + 2 * (m.triangle[3] - m.triangle[1]) / 3];
                const canvas = document.getElementById('Chart1');
                const at = (v) => Math.floor((v + 0.5) * frame.ratio);
                const pixel = [...canvas.getContext('2d').getImageData(at(x), at(y), 1, 1).data.slice(0, 3)];
                return { ...m, pixel, top: frame.plot[1] };
            });
            if (!mark) {
                fail(`at ratio ${ratio}: no mark where the curve leaves the chart`);
                continue;
            }
            if (mark.series !== setting.series || mark.text !== setting.text)
                fail(`at ratio ${ratio}: the mark is series ${mark.series} "${mark.text}"; expected series ` +
                     `${setting.series} "${setting.text}"`);
            if (mark.triangle[1] !== mark.top)
                fail(`at ratio ${ratio}: the mark's tip is at y ${mark.triangle[1]}, not on the plot's top edge ${mark.top}`);
            if (mark.pixel.join() !== Colours[setting.series].join())
                fail(`at ratio ${ratio}: the mark is painted ${mark.pixel.join()}, not in its curve's colour`);
        }
    });

    await check(program, "the browser's 200 % zoom on a 1366 x 768 screen", async (open, fail) => {
        // 683 x 384 CSS pixels at two device pixels each.
        const tab = await open({ width: 683, height: 384, ratio: 2 });
        const p = await chartPixels(tab);
        if (p.size.some((n, k) => Math.abs(n / p.shown[k] - 1) > 0.02))
            fail(`the canvas has ${p.size.join(' x ')} pixels for ${p.shown.map(Math.round).join(' x ')} on the screen: not crisp`);
        const overflow = await tab.evaluate(() => {
            const width = document.documentElement.clientWidth;
            const out = [...document.querySelectorAll('#Form1 *')]
                .filter((e) => e.getClientRects().length && e.getBoundingClientRect().right > width + 0.5)
                .map((e) => e.id || e.tagName);
            return { scroll: document.documentElement.scrollWidth > width, out };
        });
        if (overflow.scroll || overflow.out.length)
            fail(`the page is wider than the window: ${overflow.out.slice(0, 5).join(', ')}`);
        // The controls still work there: a key on a slider runs again.
        const before = await stateText(tab);
        await tab.focus('#Fi0track');
        await tab.keyboard.press('ArrowRight');
        if (await stateText(tab) === before)
            fail('a key on Fi0track changed nothing');
    });

    await check(program, 'contrast lines: every curve 3:1 against the ground, measured on the canvas', async (open, fail) => {
        for (const ratio of [1, 2]) {
            const tab = await open({ ratio });
            // In each column, from the curve's top pixel up through its edge to the ground: the
            // greatest contrast with the ground; the median over the columns.
            const measure = () => tab.evaluate((colours) => {
                const canvas = document.getElementById('Chart1');
                const { data, width } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
                const frame = JSON.parse(rectifier.page.frame());
                const [px, py, pw, ph] = frame.devicePlot;
                const at = (x, y) => { const o = (y * width + x) * 4; return [data[o], data[o + 1], data[o + 2]]; };
                const luminance = (c) => c.map((v) => (v /= 255) <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4)
                    .reduce((sum, v, k) => sum + v * [0.2126, 0.7152, 0.0722][k], 0);
                const contrast = (a, b) => {
                    const [la, lb] = [luminance(a), luminance(b)];
                    return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
                };
                // The ground: the plot's commonest colour.
                const counts = new Map();
                for (let y = py; y < py + ph; y += 3)
                    for (let x = px; x < px + pw; x += 3)
                        counts.set(at(x, y).join(), (counts.get(at(x, y).join()) ?? 0) + 1);
                const ground = [...counts].sort((a, b) => b[1] - a[1])[0][0].split(',').map(Number);
                const same = (a, b) => a.join() === b.join();
                return { stroke: frame.stroke, contrasts: colours.map((colour) => {
                    const columns = [];
                    for (let x = px; x < px + pw; ++x) {
                        let y = py;
                        while (y < py + ph && !same(at(x, y), colour))
                            ++y;
                        if (y >= py + ph || y - 8 < py)
                            continue;
                        let best = contrast(colour, ground), up = y - 1;
                        for (; up >= y - 8 && !same(at(x, up), ground); --up)
                            best = Math.max(best, contrast(at(x, up), ground));
                        if (up >= y - 8)
                            columns.push(best);
                    }
                    columns.sort((a, b) => a - b);
                    return columns.length ? columns[Math.floor(columns.length / 2)] : 0;
                }) };
            }, Colours);
            const plain = await measure();
            if (!(plain.contrasts[2] < 1.5))
                fail(`at ratio ${ratio}: the yellow curve measures ${plain.contrasts[2].toFixed(2)}:1 without contrast lines`);
            await chooseCommand(tab, 'ContrastLines');
            const checked = await tab.$eval(await commandItem(tab, 'ContrastLines'), (e) => [e.getAttribute('role'), e.getAttribute('aria-checked')]);
            if (checked.join() !== 'menuitemcheckbox,true')
                fail(`at ratio ${ratio}: the menu's contrast lines are ${checked.join(' ')} once chosen`);
            const contrasted = await measure();
            if (contrasted.stroke <= plain.stroke)
                fail(`at ratio ${ratio}: the curves are ${contrasted.stroke} pixels wide, as without contrast lines`);
            contrasted.contrasts.forEach((c, s) => {
                if (!(c >= 3))
                    fail(`at ratio ${ratio}: series ${s} stands out ${c.toFixed(2)}:1 with contrast lines` +
                         ` (${plain.contrasts[s].toFixed(2)}:1 without)`);
            });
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

    // A change draws only what it must (the plot's changed rows over the kept frame and pinned
    // run): after changes with peaks beyond the scale, cursors and contrast lines, the chart
    // must equal one drawn afresh at a phone's ratio of 3 and at the desktop's 1.
    for (const options of [{}, { width: 360, height: 740, ratio: 3 }]) {
        await check(program, `the chart after changes equals one drawn afresh, at pixel ratio ${options.ratio ?? 1}`, async (open, fail) => {
            const tab = await open(options);
            const pixels = () => tab.evaluate(() => {
                const c = document.getElementById('Chart1');
                return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
            });
            // Past any fitting the page has queued for the next frame (the panel's opening may
            // bring a scroll bar).
            const settled = () => tab.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
            const afresh = async () => {
                await tab.evaluate(() => window.dispatchEvent(new Event('resize')));
                await settled();
                return pixels();
            };
            const compare = async (what) => {
                await settled();
                const drawn = await pixels(), fresh = await afresh();
                const at = drawn.findIndex((v, i) => v !== fresh[i]);
                if (drawn.length !== fresh.length || at >= 0)
                    fail(`${what}: the chart differs from one drawn afresh, first at byte ${at} of ${fresh.length}`);
            };
            const slider = (await tab.evaluate(() => JSON.parse(rectifier.page.layout()).sliders.map((s) => s.name)))[0];
            await tab.focus(`#${slider}`);
            for (const key of ['Home', 'ArrowRight', 'ArrowRight', 'End', 'ArrowLeft'])
                await tab.keyboard.press(key);
            await compare('after the first slider to both ends');
            await chooseCommand(tab, 'ContrastLines');
            await tab.focus(`#${slider}`);
            await tab.keyboard.press('Home');
            await tab.keyboard.press('ArrowRight');
            await compare('with contrast lines, after a slider change');
            await tab.focus('#Chart1');
            await tab.keyboard.press('ArrowRight');
            await tab.keyboard.down('Shift');
            await tab.keyboard.press('Enter');
            await tab.keyboard.up('Shift');
            await tab.focus(`#${slider}`);
            await tab.keyboard.press('ArrowRight');
            await compare('with cursor B put, after a slider change');
        });
    }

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

    // The sweep by keyboard from a focused slider: its key sweeps and leaves the slider be, and
    // the buttons name it to a screen reader and in their tooltips.
    await check(program, 'the sweep keys', async (open, fail) => {
        const tab = await open();
        await tab.focus('#R2track');
        for (const [keys, halfPeriods] of [[['Control', 'ArrowRight'], start.halfPeriods + 1],
                                           [['Control', 'ArrowLeft'], start.halfPeriods],
                                           [['Control', 'ArrowLeft'], start.halfPeriods - 1]]) {
            await tab.keyboard.down(keys[0]);
            await tab.keyboard.press(keys[1]);
            await tab.keyboard.up(keys[0]);
            const state = JSON.parse(await stateText(tab));
            if (state.halfPeriods !== halfPeriods)
                fail(`${keys.join('+')}: the sweep is ${state.halfPeriods} half-periods, expected ${halfPeriods}`);
            if (state.positions.R2track !== start.positions.R2track)
                fail(`${keys.join('+')} moved R2track to ${state.positions.R2track}`);
        }
        const named = await tab.$$eval('#GroupBox1 button', (all) => all.map((b) => [b.title, b.getAttribute('aria-keyshortcuts')]));
        const expected = [['Короче развертка (Ctrl+Left)', 'Control+ArrowLeft'],
                          ['Длиннее развертка (Ctrl+Right)', 'Control+ArrowRight']];
        if (JSON.stringify(named) !== JSON.stringify(expected))
            fail(`the sweep buttons name their keys as ${JSON.stringify(named)}, expected ${JSON.stringify(expected)}`);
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

    // Comparing runs in Russian, whose texts are the longest, at a laptop's width: the rule's
    // sentences wrap and the table fits the panel, with a prediction's columns too.
    await check(program, 'the comparison fits a 1300 px window without scrolling sideways', async (open, fail) => {
        for (const fragment of ['#lang=ru', '#lang=ru&hide=thd_percent,power_factor']) {
            const tab = await open({ width: 1300, height: 900, fragment });
            await press(tab, 'F3');
            await tab.$eval('#R2track', (e) => { e.value = 150; e.dispatchEvent(new Event('input')); });
            // A link holding figures back has opened the panel already.
            if (await tab.$eval('#MeasurePanel', (e) => e.hidden))
                await press(tab, 'F2');
            const seen = await tab.evaluate(() => {
                const panel = document.getElementById('MeasurePanel');
                return { columns: panel.querySelectorAll('thead th').length, table: panel.querySelector('table').scrollWidth,
                         room: panel.clientWidth, page: document.documentElement.scrollWidth };
            });
            if (seen.columns < 6 || seen.table > seen.room || seen.page > 1300)
                fail(`${fragment}: a table of ${seen.columns} columns ${seen.table} px wide in a panel of ${seen.room} px, the page ${seen.page} px`);
        }
    });

    for (const [lang, dark] of AccessibilityRuns) {
        const scheme = dark ? 'dark' : 'light';
        await check(program, `no accessibility violations, ${lang}, ${scheme}, measurements shown`, async (open, fail) => {
            const tab = await open({ dark, fragment: `#lang=${lang}` });
            await tab.keyboard.press('F2');
            reportViolations(await axeViolations(tab), fail, scheme);
        });
    }

    await check(program, `no sideways scrolling at ${Phone.width} px, the chart on top`, async (open, fail) => {
        const tab = await open({ ...Phone, ratio: 2 });
        // Last in the tab order, the chart still stands first in the column.
        const [chartTop, sliderTop] = await tab.evaluate((slider) => ['Chart1', slider].map((id) =>
            document.getElementById(id).getBoundingClientRect().top), sliders[0]);
        if (!(chartTop < sliderTop))
            fail(`the chart's top is at ${chartTop} px, below the first slider's ${sliderTop} px`);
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

    // At a phone's width each slider's label says its value right above it, as the native state
    // has it, and follows a change; the captions that say a slider's value give way there, the
    // rest stay, and a screen reader still has the slider's name as its name.
    await check(program, `each slider's label shows its value at ${Phone.width} px`, async (open, fail) => {
        const tab = await open(Phone);
        const names = Object.fromEntries(JSON.parse(await tab.evaluate(() => rectifier.page.layout())).sliders
            .map((s) => [s.name, { label: s.label, caption: s.caption }]));
        const labels = () => tab.evaluate((names) => Object.fromEntries(names.map((name) => {
            const slider = document.getElementById(name);
            const label = document.querySelector(`label[for="${name}"]`).getBoundingClientRect();
            return [name, { text: document.querySelector(`label[for="${name}"]`).innerText.trim(),
                            gap: slider.getBoundingClientRect().top - label.bottom, height: label.height,
                            valueText: slider.getAttribute('aria-valuetext') }];
        })), sliders);
        const expectLabels = async (state, what) => {
            for (const [name, seen] of Object.entries(await labels())) {
                if (!seen.text.endsWith(state.typed[name]) || !seen.text.startsWith(names[name].label))
                    fail(`${what}: ${name}'s label reads ${JSON.stringify(seen.text)}, expected ${names[name].label} and ${state.typed[name]}`);
                if (!(seen.height > 0 && seen.gap >= 0 && seen.gap < 12))
                    fail(`${what}: ${name}'s label is ${seen.height} px high and ${seen.gap} px above it`);
                if (seen.valueText !== state.captions[names[name].caption])
                    fail(`${what}: ${name} is spoken as ${JSON.stringify(seen.valueText)}`);
            }
        };
        await expectLabels(start, 'at start-up');
        const spokenNames = await tab.evaluate(() => [...document.querySelectorAll('input[type=range]')].map((e) => e.id));
        for (const name of spokenNames) {
            const node = await tab.accessibility.snapshot({ root: await tab.$(`#${name}`) });
            if (node?.name !== names[name].label)
                fail(`${name} is named ${JSON.stringify(node?.name)} to a screen reader, expected ${JSON.stringify(names[name].label)}`);
        }
        const shownCaptions = await tab.evaluate(() => Object.fromEntries(
            [...document.querySelectorAll('.caption')].map((e) => [e.id, e.checkVisibility()])));
        const ofSliders = new Set(Object.values(names).map((n) => n.caption));
        for (const [caption, visible] of Object.entries(shownCaptions))
            if (visible === ofSliders.has(caption))
                fail(`${caption} is ${visible ? 'shown' : 'hidden'}, though it ${ofSliders.has(caption) ? 'says' : 'says no'} slider's value`);
        for (const name of sliders) {
            await tab.focus(`#${name}`);
            await tab.keyboard.press('ArrowRight');
        }
        const moved = JSON.parse(await stateText(tab));
        for (const name of sliders) {
            const native = JSON.parse(ref.afterKey[name].ArrowRight);
            if (moved.typed[name] !== native.typed[name])
                fail(`after ArrowRight ${name} is ${moved.typed[name]}, natively ${native.typed[name]}`);
        }
        await expectLabels(moved, 'after ArrowRight on each');
    });

    // ---- A pinned run ----

    // Pinned by the menu or F3, and taken away by Shift+F3 or the menu.
    for (const { ratio, pin, unpin } of [{ ratio: 1, pin: 'menu', unpin: 'Shift+F3' }, { ratio: 2, pin: 'F3', unpin: 'menu' }]) {
        await check(program, `a run pinned by ${pin} drawn dashed under the live one and unpinned by ${unpin}, at pixel ratio ${ratio}`,
                    async (open, fail) => {
            const tab = await open({ ratio });
            const unpinItem = await commandItem(tab, 'Unpin');
            const unpinDisabled = () => tab.$eval(unpinItem, (e) => e.getAttribute('aria-disabled'));
            if (await unpinDisabled() !== 'true')
                fail(`at start-up the unpin command has aria-disabled ${await unpinDisabled()}, expected true`);
            await pinAndChange(tab, ref, pin);
            await expectState(tab, ref.compare.state, fail, `pinned, then End on ${ref.compare.slider}`);
            if (await unpinDisabled() !== 'false')
                fail(`with a run pinned the unpin command has aria-disabled ${await unpinDisabled()}, expected false`);
            await press(tab, 'F2');
            const pinned = await expectPanel(tab, ref.compare.measurements, fail, 'pinned');
            if (pinned && (!ComparisonColumns.every((c) => pinned.columns.includes(c)) || !pinned.setting.includes('\nСравнение: ')))
                fail(`pinned, the panel has columns ${pinned.columns.join(', ')} and the heading ${JSON.stringify(pinned.setting)}`);

            // The cursors' rows and heading follow the chart's keys, and Escape takes them away.
            await tab.focus('#Chart1');
            for (const [key, shift] of ref.compare.keys)
                await press(tab, shift ? `Shift+${key}` : key);
            await expectPanel(tab, ref.compare.measurementsCursors, fail, `pinned, after ${JSON.stringify(ref.compare.keys)} on the chart`);
            await tab.keyboard.press('Escape');
            await expectPanel(tab, ref.compare.measurements, fail, 'pinned, after Escape on the chart');
            await tab.focus(`#${ref.compare.slider}`);  // A hides with the chart's focus
            // At 80 A the pinned switch-on current stands clear of the live one, and the pinned
            // curves follow the scale.
            await tab.click('fieldset#ImaxGroup input[type=radio][value="3"]');

            await capturePinned(tab);
            if (unpin === 'menu')
                await chooseCommand(tab, 'Unpin');
            else
                await press(tab, unpin);
            if ((await tab.evaluate(() => rectifier.state())).pinned)
                fail(`${unpin} left the run pinned`);
            if (await unpinDisabled() !== 'true')
                fail(`unpinned, the unpin command has aria-disabled ${await unpinDisabled()}, expected true`);
            const unpinned = await expectPanel(tab, ref.compare.measurementsUnpinned, fail, 'unpinned');
            if (unpinned && (ComparisonColumns.some((c) => unpinned.columns.includes(c)) || unpinned.setting.includes('Сравнение')))
                fail(`unpinned, the panel has columns ${unpinned.columns.join(', ')} and the heading ${JSON.stringify(unpinned.setting)}`);
            if (await tab.evaluate(() => [3, 4, 5].some((s) => rectifier.page.curve(s).length > 0)))
                fail('unpinned, the program still gives pinned curves');

            const look = await pinnedLook(tab, Colours);
            look.series.forEach(({ same, eligible, covered, added, stray }, s) => {
                const what = `the pinned series ${s}`;
                if (stray > 0)
                    fail(`${what}: ${stray} of the ${added} pixels of its colour the pin added lie off the pinned curves`);
                if (same)
                    return;  // wholly under the live curve: the mains voltage, which no element changes
                // A dash of 6 on and 4 off covers 60 % of the curve's length.
                if (eligible < 50)
                    fail(`${what} lies within reach of other curves nearly everywhere (${eligible} free points): no fixture for it`);
                else if (covered < 0.3 * eligible || covered > 0.85 * eligible)
                    fail(`${what} shows its colour at ${covered} of ${eligible} points along it, not as a dashed line`);
                if (added === 0)
                    fail(`${what} added no pixel of its colour to the chart`);
            });
            if (look.series.every((l) => l.same))
                fail('the pinned curves equal the live ones: the slider changed nothing to compare');
            if (look.changed > 0)
                fail(`${look.changed} of ${look.points} points of the live curves look different with the pinned run: it is not under them`);

            // Nothing pinned now: the disabled command does nothing.
            await chooseCommand(tab, 'Unpin');
            if ((await tab.evaluate(() => rectifier.state())).pinned)
                fail('the disabled unpin command pinned a run');
        });
    }

    await check(program, 'pinned and live curves and cursor steps equal the native ones at a fixed lettering', async (open, fail) => {
        const tab = await open();
        const f = ref.fixed;
        const position = JSON.parse(ref.compare.state).positions[ref.compare.slider];
        const got = await tab.evaluate((program, decimal, f, slider, position) => {
            // Programs of their own, so that the page's, lettered by the browser, stays as it is.
            const Page = rectifier.page.constructor;
            const width = (text) => [...text].length * f.charWidth;
            const curves = (p) => [0, 1, 2, 3, 4, 5].map((s) => Array.from(p.curve(s)));
            const out = { curves: [], cursors: [] };
            for (const { ratio } of f.curves) {
                const p = new Page(program, 'ru', decimal, '', '-');
                p.setChart(f.size[0], f.size[1], ratio, f.textHeight, width);
                p.pin();
                p.setControl(slider, position);
                const changed = curves(p);
                p.sweep(1);
                out.curves.push({ changed, swept: curves(p) });
                p.delete();
            }
            const p = new Page(program, 'ru', decimal, '', '-');
            p.setChart(f.size[0], f.size[1], 1, f.textHeight, width);
            for (const [key, shift] of f.keys) {
                p.cursorKey(key, shift);
                out.cursors.push(p.cursor());
            }
            p.delete();
            return out;
        }, program, Decimal, f, ref.compare.slider, position);
        f.curves.forEach(({ ratio, changed, swept }, k) => {
            for (const [when, expected, actual] of [['pinned and changed', changed, got.curves[k].changed],
                                                    ['one half-period more', swept, got.curves[k].swept]]) {
                expected.forEach((e, s) => {
                    const a = actual[s];
                    const at = e.findIndex((v, i) => a[i] !== v);
                    if (a.length !== e.length || at >= 0)
                        fail(`ratio ${ratio}, ${when}: curve ${s} has ${a.length / 2} points, the native ${e.length / 2}` +
                             (at >= 0 ? `; first apart at number ${at}: ${a[at]} against ${e[at]}` : ''));
                });
            }
            if (JSON.stringify(changed.slice(0, 3)) === JSON.stringify(changed.slice(3)))
                fail(`ratio ${ratio}: the native pinned curves equal the live ones, so they show nothing`);
        });
        f.keys.forEach(([key, shift], k) => {
            if (got.cursors[k] !== f.cursors[k])
                fail(`after ${shift ? 'Shift+' : ''}${key} (key ${k + 1}) the cursor is ${got.cursors[k]}, the native ${f.cursors[k]}`);
        });
    });

    for (const ratio of [1, 2]) {
        await check(program, `a press on a pinned curve and on a live one, at pixel ratio ${ratio}`, async (open, fail) => {
            const tab = await open({ ratio });
            await pinAndChange(tab, ref, 'F3');
            // A point of a pinned curve where no live one is hit.
            const target = await tab.evaluate(() => {
                const page = rectifier.page;
                const r = JSON.parse(page.frame()).ratio;
                for (const s of [3, 4, 5]) {
                    const p = page.curve(s);
                    for (let i = p.length / 2; i < p.length + p.length / 2; i += 2) {
                        const k = i % p.length;
                        const [x, y] = [(p[k] + 0.5) / r, (p[k + 1] + 0.5) / r];
                        const reply = page.press(x, y);
                        if (reply && JSON.parse(reply).pinned)
                            return { at: rectifier.clientPoint(x, y), hit: JSON.parse(reply) };
                    }
                }
                return null;
            });
            if (!target) {
                fail('no point of a pinned curve is clear of the live ones');
            } else {
                await tab.mouse.click(target.at.x, target.at.y);
                const shown = await readoutOpened(tab);
                const expected = ref.compare.pinnedReadouts[target.hit.index];
                const where = `a press at (${target.at.x}, ${target.at.y}) on the pinned curve ${target.hit.series}`;
                if (!shown)
                    fail(`${where} opened no readout`);
                else if (shown[0] !== ref.program || shown[1] !== expected || !expected.startsWith('Запомненный прогон ('))
                    fail(`${where}: the readout is ${JSON.stringify(shown)}, expected ${JSON.stringify([ref.program, expected])}`);
                if (shown && !await closeReadout(tab))
                    fail('ReadoutOk left the readout open');
            }
            for (const s of [0, 1, 2]) {
                const sample = await topSample(tab, s);
                if (!sample) {
                    fail(`no sample of the live series ${s} is hit as that series`);
                    continue;
                }
                const at = await tab.evaluate((s, i) => rectifier.samplePoint(s, i), s, sample.drawn);
                await tab.mouse.click(at.x, at.y);
                const shown = await readoutOpened(tab);
                const expected = ref.compare.readouts[s][sample.hit];
                if (!shown)
                    fail(`a press on sample ${sample.drawn} of the live series ${s} opened no readout`);
                else if (shown[1] !== expected)
                    fail(`a press on sample ${sample.drawn} of the live series ${s} says ${JSON.stringify(shown[1])}, expected ${JSON.stringify(expected)}`);
                if (shown && !await closeReadout(tab))
                    break;
            }
        });
    }

    // ---- The chart's cursor ----

    for (const ratio of [1, 2]) {
        await check(program, `the chart's cursor by Tab and its keys, at pixel ratio ${ratio}`, async (open, fail) => {
            const tab = await open({ ratio });
            // Tab from the page's start: every slider and group, then the chart, then out of the window.
            const visited = [];
            await tab.evaluate(() => document.activeElement && document.activeElement.blur());
            for (let k = 0; k < 30 && visited[visited.length - 1] !== 'Chart1'; ++k) {
                await tab.keyboard.press('Tab');
                visited.push(await tab.evaluate(() => {
                    const e = document.activeElement;
                    return !e || e === document.body ? null : e.type === 'radio' ? e.name : e.id;
                }));
            }
            const expected = [...sliders, 'ImaxGroup', 'CFGroup'].sort();
            if (visited[visited.length - 1] !== 'Chart1' ||
                JSON.stringify(visited.slice(0, -1).sort()) !== JSON.stringify(expected))
                fail(`Tab visits ${visited.join(', ')}; expected ${expected.join(', ')} in any order, then Chart1`);
            const outline = await tab.$eval('#Chart1', (e) => getComputedStyle(e).outlineStyle);
            if (outline === 'none')
                fail('the chart shows no focus mark when Tab reaches it');

            const count = (await tab.evaluate(() => rectifier.page.samples(0).length));
            const perMs = Math.round(1 / ref.sampleSpacing);
            const column = (c) => Math.floor(c.a.x);
            const steps = [
                ['ArrowRight', (before, c) => c.a.index > before.a.index && column(c) === column(before) + 1],
                ['ArrowRight', (before, c) => c.a.index > before.a.index && column(c) === column(before) + 1],
                ['Shift+ArrowRight', (before, c) => c.a.index === before.a.index + perMs],
                ['End', (before, c) => c.a.index === count - 1],
                ['ArrowLeft', (before, c) => c.a.index < before.a.index && column(c) === column(before) - 1],
                ['Shift+ArrowLeft', (before, c) => c.a.index === before.a.index - perMs],
                ['Home', (before, c) => c.a.index === 0],
                ['ArrowLeft', (before, c) => c.a.index === 0],
                ['Shift+ArrowRight', (before, c) => c.a.index === perMs],
            ];
            let cursor = JSON.parse(await tab.evaluate(() => rectifier.page.cursor()));
            for (const [key, expectedMove] of steps) {
                const before = cursor;
                await press(tab, key);
                cursor = JSON.parse(await tab.evaluate(() => rectifier.page.cursor()));
                const what = `${key} from sample ${before.a.index} (x ${before.a.x})`;
                if (!expectedMove(before, cursor))
                    fail(`${what} puts A at sample ${cursor.a.index} (x ${cursor.a.x}) of ${count}`);
                if (cursor.a.text !== ref.cursorTexts[cursor.a.index])
                    fail(`${what}: A says ${JSON.stringify(cursor.a.text)}, the native ${JSON.stringify(ref.cursorTexts[cursor.a.index])}`);
                // The point, then the audio trace's keys.
                const description = await chartDescription(tab);
                const expected = `${cursor.a.text} ${catalogue.ru.AudioTraceKeys}`;
                if (description !== expected)
                    fail(`${what}: the chart's accessible description is ${JSON.stringify(description)}, expected ${JSON.stringify(expected)}`);
            }
            const aShare = await columnShare(tab, cursor.a.x);
            if (aShare < 0.8)
                fail(`cursor A's column is in the text colour in ${Math.round(aShare * 100)} % of the plot's rows`);

            // Enter and Space read the values at A; the chart has the keyboard again after.
            for (const key of ['Enter', ' ']) {
                await press(tab, key);
                const shown = await readoutOpened(tab);
                const expected = ref.readouts[0][cursor.a.index];
                if (!shown)
                    fail(`${JSON.stringify(key)} on the chart opened no readout`);
                else if (shown[0] !== ref.program || shown[1] !== expected)
                    fail(`${JSON.stringify(key)} on the chart: the readout is ${JSON.stringify(shown)}, expected ${JSON.stringify([ref.program, expected])}`);
                if (shown && !await closeReadout(tab))
                    fail('ReadoutOk left the readout open');
                if (!await chartFocused(tab))
                    fail(`after the readout of ${JSON.stringify(key)} the chart no longer has the keyboard`);
            }

            // Shift+Enter puts B at A and opens the panel with the differences.
            await press(tab, 'Shift+Enter');
            await press(tab, 'Shift+ArrowRight');
            cursor = JSON.parse(await tab.evaluate(() => rectifier.page.cursor()));
            if (!cursor.b || cursor.b.index !== perMs || cursor.a.index !== 2 * perMs)
                fail(`after Shift+Enter and Shift+ArrowRight the cursors are ${JSON.stringify(cursor)}`);
            const panel = await panelShown(tab);
            const deltaT = panel && panel.rows.find((r) => r[0] === 'Курсоры: Δt (A − B)');
            if (!panel)
                fail('Shift+Enter on the chart left the measurement panel hidden');
            else if (!deltaT || deltaT[1] !== `1${Decimal}00 мс` || !/\nКурсор A: .*, курсор B: /.test(panel.setting))
                fail(`with B 1 ms before A the panel's Δt row is ${JSON.stringify(deltaT)} under ${JSON.stringify(panel.setting)}`);
            if (cursor.b) {
                const bShare = await columnShare(tab, cursor.b.x);
                if (bShare < 0.4 || bShare > 0.85)
                    fail(`cursor B's column is in the text colour in ${Math.round(bShare * 100)} % of the plot's rows, not dashed`);
            }

            await tab.keyboard.press('Escape');
            cursor = JSON.parse(await tab.evaluate(() => rectifier.page.cursor()));
            const after = await panelShown(tab);
            if (cursor.b !== null)
                fail(`Escape left cursor B at ${JSON.stringify(cursor.b)}`);
            if (after && (after.rows.some((r) => r[0].startsWith('Курсоры')) || after.setting.includes('Курсор A')))
                fail(`with B taken away the panel still shows the cursors: ${JSON.stringify(after)}`);

            // Away from the chart A hides and the description empties.
            await tab.focus(`#${sliders[0]}`);
            const hidden = await columnShare(tab, cursor.a.x);
            if (hidden >= 0.5)
                fail(`with the keyboard elsewhere cursor A still shows (${Math.round(hidden * 100)} % of its column)`);
            const described = await tab.$eval('#ChartCursor', (e) => e.textContent);
            if (described !== '')
                fail(`with the keyboard elsewhere the chart is still described as ${JSON.stringify(described)}`);
        });
    }

    // The audio trace: H on the chart plays the chosen curve from cursor A in three seconds, H
    // again or Esc stops it, 1 to 3 choose the curve, leaving the chart stops it; nothing plays
    // unasked, and the chart's title and description name the keys.
    await check(program, 'the audio trace plays on H and only then', async (open, fail) => {
        const tab = await open();
        const state = () => tab.evaluate(() => {
            const chart = document.getElementById('Chart1');
            return { playing: chart.dataset.trace === 'playing', title: chart.title, keys: document.getElementById('ChartKeys').textContent,
                     described: chart.getAttribute('aria-describedby') };
        });
        const before = await state();
        if (before.playing)
            fail('a trace plays before any key');
        if (!before.keys.startsWith('H — ') || !before.title.endsWith(before.keys) || before.described !== 'ChartCursor ChartKeys')
            fail(`the chart names the trace's keys as ${JSON.stringify(before)}`);
        // Each curve's samples: three seconds from cursor A to the end.
        const lengths = await tab.evaluate(() => [0, 1, 2].map((k) => rectifier.page.chartAudio(k, 8000).length));
        if (lengths.some((n) => n !== 24000))
            fail(`the traces hold ${lengths} samples at 8000 per second`);
        await tab.focus('#Chart1');
        const steps = [['KeyH', true], ['Digit3', true], ['KeyH', false], ['KeyH', true], ['Escape', false], ['Digit2', false]];
        for (const [key, playing] of steps) {
            await press(tab, key);
            if ((await state()).playing !== playing)
                fail(`after ${key} the trace ${playing ? 'does not play' : 'still plays'}`);
        }
        const b = JSON.parse(await tab.evaluate(() => rectifier.page.cursor())).b;
        await press(tab, 'KeyH');
        await tab.focus(`#${(await tab.$eval('input[type=range]', (e) => e.id))}`);
        if ((await state()).playing)
            fail('the trace plays on with the keyboard elsewhere');
        if (JSON.stringify(JSON.parse(await tab.evaluate(() => rectifier.page.cursor())).b) !== JSON.stringify(b))
            fail('the trace\'s keys moved cursor B');
        await tab.focus('#Chart1');
        await press(tab, 'KeyH');
        await tab.waitForFunction(() => document.getElementById('Chart1').dataset.trace !== 'playing', { timeout: 8000 })
            .catch(() => fail('the trace did not end by itself'));
    });

    // "Wider ranges": the choke up to 100 mH and the load down to 2 ohms, the same setting as the
    // tool's --wide-ranges; back within the designed ranges when turned off; a link carries it.
    if (program === 'dravik')
        await check(program, 'the wider ranges', async (open, fail) => {
            const tab = await open();
            const shown = () => tab.evaluate((item) => ({
                checked: document.querySelector(item).getAttribute('aria-checked'), max: document.getElementById('L1track').max,
                l1: document.getElementById('L1track').value, load: document.getElementById('R2track').value,
                address: location.hash,
            }), `[data-command="WideRanges"]`);
            let s = await shown();
            if (s.checked !== 'false' || s.max !== '100')
                fail(`at the start the wider ranges read ${JSON.stringify(s)}`);
            await chooseCommand(tab, 'WideRanges');
            await tab.evaluate(() => rectifier.page.setControl('L1track', 115));
            await tab.evaluate(() => rectifier.page.setControl('R2track', 2));
            s = await shown();
            if (s.checked !== 'true' || s.max !== '190')
                fail(`with the wider ranges the menu and L1 read ${JSON.stringify(s)}`);
            // The setting the tool's --wide-ranges takes, in the continuous regime the ranges are for.
            const link = await tab.evaluate(() => rectifier.page.link());
            if (!link.includes('l1=25&') || !link.includes('rload=2&') || !link.includes('wide=1'))
                fail(`the link reads ${link}`);
            const rows = JSON.parse(await tab.evaluate(() => rectifier.page.measurements())).rows;
            const expected = execFileSync(trace, ['--link', link, '--measure'], { encoding: 'utf8' });
            if (!expected.includes('choke_current_continuous,1,') || !rows.some((r) => r[0] === 'Ток дросселя' && r[1] === 'непрерывный'))
                fail(`at L1 25 mH and Rн 2 ohms the choke current stops: ${JSON.stringify(rows.at(-1))}`);
            await chooseCommand(tab, 'WideRanges');
            s = await shown();
            if (s.checked !== 'false' || s.max !== '100' || s.l1 !== '100' || s.load !== '10')
                fail(`turned off, the sliders read ${JSON.stringify(s)}`);
            const linked = await open({ fragment: '#wide=1&l1=25&rload=2' });
            const opened = await linked.evaluate(() => ({ l1: document.getElementById('L1track').value, max: document.getElementById('L1track').max }));
            if (opened.l1 !== '115' || opened.max !== '190')
                fail(`a link with wide=1 opens ${JSON.stringify(opened)}`);
        });

    // ---- The exports ----

    // Dark, so that the SVG's colours are shown to be the page's and not a fixed light set.
    await check(program, 'every export downloads what the native programs write, dark', async (open, fail) => {
        const tab = await open({ dark: true });
        const folder = mkdtempSync(join(tmpdir(), 'rectifier-downloads-'));
        try {
            await (await tab.createCDPSession()).send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
            const commands = await commandsOf(tab);
            // The report, a PDF on the desktop, the page prints instead.
            const bySuffix = Object.fromEntries(commands.filter((c) => c.suffix && c.name !== 'Report').map((c) => [c.suffix, c]));
            if (JSON.stringify(Object.keys(bySuffix).sort()) !== JSON.stringify(['cir', 'csv', 'png', 'svg']))
                fail(`the exports are ${Object.keys(bySuffix).join(', ')}`);
            const save = async (suffix) => downloaded(tab, bySuffix[suffix].name, `${program}.${suffix}`, folder);

            await pinAndChange(tab, ref, 'F3');
            const csv = (await save('csv')).toString('utf8');
            compareCsv(csv, ref.compare.csv, fail, 'pinned, the CSV against the native TraceCsv');
            if (!csv.startsWith('t_ms,Iin_A,Uin_V,Uout_V,ref_Iin_A,ref_Uin_V,ref_Uout_V\n'))
                fail(`pinned, the CSV's header is ${JSON.stringify(csv.split('\n')[0])}`);

            const svgPinned = await svgLook(tab, (await save('svg')).toString('utf8'));
            if (svgPinned.error || svgPinned.root !== 'svg' || svgPinned.live !== 3 || svgPinned.reference !== 3)
                fail(`pinned, the SVG reads as ${JSON.stringify(svgPinned)}: expected an svg with 3 live and 3 reference paths`);
            if (svgPinned.ground !== svgPinned.face)
                fail(`the SVG's ground is ${svgPinned.ground}, the page's ${svgPinned.face}`);

            const netlist = (await save('cir')).toString('utf8');
            const state = await tab.evaluate(() => rectifier.state());
            const args = traceArguments(ref, state);
            if (netlist !== ref.compare.netlist)
                fail(`the netlist differs from the native one: ${JSON.stringify(netlist.slice(0, 200))}`);
            // The title line names the setting in the page's number signs, the tool's in points.
            const traced = execFileSync(trace, [...args, '--netlist'], { encoding: 'utf8' });
            const body = (text) => text.slice(text.indexOf('\n'));
            if (body(netlist) !== body(traced))
                fail(`below its title line the netlist differs from rectifier-trace ${args.join(' ')} --netlist`);
            if (ngspiceFound) {
                const file = join(folder, 'run.cir');
                writeFileSync(file, netlist);
                const run = spawnSync('ngspice', ['-b', file], { cwd: folder, encoding: 'utf8', maxBuffer: 1 << 28 });
                if (run.status !== 0)
                    fail(`ngspice -b on the netlist exits ${run.status}: ${(run.stderr || '').slice(-500)}`);
            }

            const png = await save('png');
            const size = await tab.$eval('#Chart1', (c) => [c.width, c.height]);
            const signature = png.subarray(0, 8).toString('hex') === '89504e470d0a1a0a';
            if (!signature || png.readUInt32BE(16) !== size[0] || png.readUInt32BE(20) !== size[1])
                fail(`the PNG is ${signature ? `${png.readUInt32BE(16)} x ${png.readUInt32BE(20)}` : 'not a PNG'}; the canvas ${size.join(' x ')}`);

            await press(tab, 'Shift+F3');
            const live = (await save('csv')).toString('utf8');
            const expected = execFileSync(trace, args, { encoding: 'utf8', maxBuffer: 1 << 28 });
            compareCsv(live, expected, fail, `unpinned, the CSV against rectifier-trace ${args.join(' ')}`);
            const svgLive = await svgLook(tab, (await save('svg')).toString('utf8'));
            if (svgLive.error || svgLive.live !== 3 || svgLive.reference !== 0)
                fail(`unpinned, the SVG reads as ${JSON.stringify(svgLive)}: expected 3 live paths and no reference`);
        } finally {
            rmSync(folder, { recursive: true, force: true });
        }
    });

    await check(program, 'Ctrl+Shift+C copies the chart, or says why the browser refused', async (open, fail) => {
        const tab = await open();
        const cdp = await tab.createCDPSession();
        await cdp.send('Browser.grantPermissions', { permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] });
        await press(tab, 'Ctrl+Shift+C');
        // The copy is written after the key; a read while it is being written fails, so it is read until it holds an image.
        const copied = await tab.waitForFunction(async () => {
            try {
                for (const item of await navigator.clipboard.read())
                    if (item.types.includes('image/png')) {
                        const image = await createImageBitmap(await item.getType('image/png'));
                        return [image.width, image.height];
                    }
            } catch (e) {
                window.clipboardTrouble = e.message;
            }
            return null;
        }, { timeout: DialogTimeout, polling: 100 }).then((h) => h.jsonValue(),
                                                          () => tab.evaluate(() => window.clipboardTrouble || null));
        const size = await tab.$eval('#Chart1', (c) => [c.width, c.height]);
        if (JSON.stringify(copied) !== JSON.stringify(size))
            fail(`with the clipboard granted the copy is ${JSON.stringify(copied)}; expected an image of ${size.join(' x ')}`);
        if (await tab.$eval('#Readout', (d) => d.open))
            fail(`a granted copy opened the dialog: ${await tab.$eval('#ReadoutText', (e) => e.textContent)}`);

        // Refused, it says so in the page's present language, in Russian and after a switch in each other.
        await cdp.send('Browser.setPermission', { permission: { name: 'clipboard-write' }, setting: 'denied' });
        for (const lang of Object.keys(catalogue)) {
            if (lang !== 'ru')
                await chooseLanguage(tab, lang);
            await press(tab, 'Ctrl+Shift+C');
            const shown = await readoutOpened(tab);
            const texts = catalogue[lang];
            const expected = [ref.program, fillIn(texts.CopyFailed, texts.ReasonClipboardDenied, texts.CommandSavePng)];
            if (JSON.stringify(shown) !== JSON.stringify(expected))
                fail(`in ${lang}, a refused copy says ${JSON.stringify(shown)}, expected ${JSON.stringify(expected)}`);
            if (shown)
                await closeReadout(tab);
        }
    });

    // A teacher's link in the address: opened whole, or refused whole with the reason said
    // beside the page and the designed setting standing; then the address follows every change
    // without adding to the history.
    await check(program, 'a link in the address opens its setting, and the address follows', async (open, fail) => {
        const cases = [
            { fragment: '#rload=150&c1=1000&half-periods=5&imax=40',
              state: { R2track: 150, CFGroup: 3, halfPeriods: 5, imax: 4 } },
            { fragment: '#rload=150&r1=2.55', refused: 'r1=2.55', state: { R2track: 300, CFGroup: 4, halfPeriods: 3, imax: 0 } },
            { fragment: '#rload=150&task=%3Cscript%3Ealert(1)%3C%2Fscript%3E%00', refused: 'task',
              state: { R2track: 300, CFGroup: 4, halfPeriods: 3, imax: 0 } },
        ];
        for (const c of cases) {
            const tab = await open({ fragment: c.fragment });
            const seen = await tab.evaluate(() => {
                const state = rectifier.state();
                const notice = document.getElementById('Notice');
                const checked = (id) => Number(document.querySelector(`#${id} input:checked`).value);
                return { ...state.positions, halfPeriods: state.halfPeriods, imax: state.imax, shownImax: checked('ImaxGroup'),
                         shownCF: checked('CFGroup'), notice: notice.textContent, role: notice.getAttribute('role'),
                         scripts: document.querySelectorAll('script').length };
            });
            for (const [key, value] of Object.entries(c.state))
                if (seen[key] !== value)
                    fail(`${c.fragment}: ${key} is ${seen[key]}, expected ${value}`);
            if (seen.shownImax !== seen.imax || seen.shownCF !== seen.CFGroup)
                fail(`${c.fragment}: the groups show items ${seen.shownImax} and ${seen.shownCF}, the setting ${seen.imax} and ${seen.CFGroup}`);
            if (c.refused ? !seen.notice.includes(c.refused) || seen.role !== 'alert' : seen.notice)
                fail(`${c.fragment}: the page says ${JSON.stringify(seen.notice)} (role ${seen.role})`);
            if (seen.scripts !== 3)
                fail(`${c.fragment}: the page holds ${seen.scripts} scripts`);
            await tab.close();
        }

        const tab = await open();
        const before = await tab.evaluate(() => history.length);
        for (const value of [120, 140, 160])
            await tab.$eval('#R2track', (e, v) => { e.value = v; e.dispatchEvent(new Event('input')); }, value);
        await tab.click('#GrowButton');
        // The address follows once the changes rest.
        await tab.waitForFunction(() => location.hash === rectifier.page.link().replace(/^[^#]*/, ''), { timeout: DialogTimeout })
            .catch(() => {});
        const [hash, link, after] = await tab.evaluate(() => [location.hash, rectifier.page.link(), history.length]);
        if (hash !== link.slice(link.indexOf('#')) || !hash.includes('rload=160') || !hash.includes('half-periods=4'))
            fail(`after the changes the address ends in ${JSON.stringify(hash)}; the setting's link is ${link}`);
        if (after !== before)
            fail(`the changes added ${after - before} entries to the history`);
        await tab.reload();
        await pageReady(tab, program);
        const reopened = await tab.evaluate(() => rectifier.state());
        if (reopened.positions.R2track !== 160 || reopened.halfPeriods !== 4)
            fail(`reloaded, the page has Rload ${reopened.positions.R2track} and ${reopened.halfPeriods} half-periods`);
    });

    // The address edited in the same tab opens as a link, as it would at load: a good one whole,
    // its language with it; a bad one refused with the words the page says at load and the
    // setting kept. The page's own writes of its address open nothing.
    await check(program, 'an address edited in place opens as a link, or is refused as one', async (open, fail) => {
        const tab = await open({ fragment: '#lang=en' });
        const seen = () => tab.evaluate(() => {
            const notice = document.getElementById('Notice');
            return { ...rectifier.state().positions, lang: document.documentElement.lang, notice: notice.textContent,
                     role: notice.getAttribute('role'), hidden: rectifier.state().hidden };
        });
        const edit = async (fragment, settled) => {
            await tab.evaluate((f) => { location.hash = f; }, fragment);
            await tab.waitForFunction(settled, { timeout: DialogTimeout }).catch(() => {});
            return seen();
        };
        const opened = await edit('#lang=en&r1=2.5', () => rectifier.state().positions.R1track === 25);
        if (opened.R1track !== 25 || opened.lang !== 'en' || opened.notice)
            fail(`#lang=en&r1=2.5 opened as ${JSON.stringify(opened)}`);

        const bad = '#lang=en&r1=2.55';
        const refused = await edit(bad, () => document.getElementById('Notice').textContent !== '');
        const loaded = await open({ fragment: bad });
        const atLoad = await loaded.evaluate(() => document.getElementById('Notice').textContent);
        await loaded.close();
        await tab.bringToFront();
        if (refused.notice !== atLoad || !refused.notice.includes('r1=2.55') || refused.role !== 'alert')
            fail(`${bad} edited in says ${JSON.stringify(refused.notice)} (role ${refused.role}); at load ${JSON.stringify(atLoad)}`);
        if (refused.R1track !== 25 || refused.lang !== 'en')
            fail(`refused, ${bad} left the page at ${JSON.stringify(refused)}`);

        const russian = await edit('#lang=ru&rload=150', () => document.documentElement.lang === 'ru');
        if (russian.lang !== 'ru' || russian.R2track !== 150 || russian.R1track !== 5 || russian.notice)
            fail(`#lang=ru&rload=150 opened as ${JSON.stringify(russian)}`);

        // Figures revealed stay so while the page writes its own address, here on a switch of
        // language: opened again as a link, they would be held back anew.
        await edit('#rload=150&hide=uout_ripple_pp_V', () => rectifier.state().hidden.length === 1);
        await tab.click('#Reveal');
        await chooseLanguage(tab, 'en');
        await tab.waitForFunction(() => location.hash.includes('lang=en'), { timeout: DialogTimeout })
            .catch(() => fail(`after the switch the address is ${tab.url()}`));
        // Room for a hashchange the write might have queued.
        await tab.evaluate(() => new Promise((done) => setTimeout(done, 100)));
        const written = await seen();
        if (written.hidden.length || written.lang !== 'en')
            fail(`after the page wrote its address: ${JSON.stringify(written)}`);
    });

    // A teacher's link through the clipboard: F4 copies the setting as the address carries it,
    // Ctrl+V opens one whole, and a bad one is refused with its part named and nothing applied.
    await check(program, 'F4 copies the link, Ctrl+V opens one or says why not', async (open, fail) => {
        const tab = await open();
        const cdp = await tab.createCDPSession();
        await cdp.send('Browser.grantPermissions', { permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] });
        await tab.$eval('#R2track', (e) => { e.value = 150; e.dispatchEvent(new Event('input')); });
        await press(tab, 'F4');
        const copied = await tab.waitForFunction(async () => {
            try {
                const text = await navigator.clipboard.readText();
                return text.includes('.html#') ? text : null;
            } catch (e) {
                return null;
            }
        }, { timeout: DialogTimeout, polling: 100 }).then((h) => h.jsonValue(), () => null);
        if (!copied || !copied.startsWith(`${program}.html#`) || !copied.includes('&rload=150&'))
            fail(`F4 put ${JSON.stringify(copied)} on the clipboard`);

        const pasted = [
            { link: `${program}.html#rload=50&c1=1000`, positions: { R2track: 50, CFGroup: 3 } },
            { link: '#rload=70&r1=2.55', refused: 'r1=2.55', positions: { R2track: 50, CFGroup: 3 } },
            { link: '#rload=70&task=%zz', refused: 'task=%zz', positions: { R2track: 50, CFGroup: 3 } },
        ];
        for (const c of pasted) {
            await tab.evaluate((text) => navigator.clipboard.writeText(text), c.link);
            await press(tab, 'Ctrl+V');
            if (c.refused) {
                const shown = await readoutOpened(tab);
                if (!shown || !shown[1].includes(c.refused))
                    fail(`pasting ${c.link} says ${JSON.stringify(shown)}; expected the refusal naming ${c.refused}`);
                if (shown)
                    await closeReadout(tab);
            } else {
                await tab.waitForFunction((want) => Object.entries(want).every(([k, v]) => window.rectifier.state().positions[k] === v),
                                          { timeout: DialogTimeout }, c.positions).catch(() => {});
            }
            const positions = JSON.parse(await stateText(tab)).positions;
            for (const [name, value] of Object.entries(c.positions))
                if (positions[name] !== value)
                    fail(`after pasting ${c.link}, ${name} is ${positions[name]}, expected ${value}`);
        }
    });

    // A figure against a parameter through the page's scripting interface: the trace tool's
    // numbers, the rule of thumb beside them where the circuit has one, and a bad name refused.
    await check(program, 'window.rectifier.sweep gives the trace tool\'s sweep', async (open, fail) => {
        const tab = await open({ fragment: '#rload=150' });
        const circuit = program === 'pontel' ? 'capacitor' : 'choke';
        const [parameter, figure] = program === 'pontel' ? ['c1', 'uout_ripple_pp_V'] : ['l1', 'ripple_factor'];
        const points = await tab.evaluate((p, f) => rectifier.sweep(p, f), parameter, figure);
        const lines = execFileSync(trace, [`--circuit=${circuit}`, '--rload=150', '--sweep', parameter], { encoding: 'utf8' })
            .trim().split('\n').map((line) => line.split(','));
        const [column, approxColumn] = [figure, `approx_${figure}`].map((key) => lines[0].indexOf(key));
        if (points.length !== lines.length - 1)
            fail(`the page gave ${points.length} points, the tool ${lines.length - 1}`);
        const near = (a, b) => Math.abs(a - b) <= 1e-9 * Math.max(1, Math.abs(b));
        points.forEach((p, i) => {
            const row = lines[i + 1].map(Number);
            const approx = approxColumn < 0 ? null : row[approxColumn];
            if (p.x !== row[0] || !near(p.value, row[column]) || (approx === null ? p.approx !== null : !near(p.approx, approx)))
                fail(`point ${i}: the page ${JSON.stringify(p)}, the tool ${lines[i + 1].join()}`);
        });
        const refused = await tab.evaluate(() => rectifier.sweep('volts', 'power_factor').then(() => '', (e) => e.message));
        if (!refused.includes('volts'))
            fail(`a sweep of 'volts' was answered ${JSON.stringify(refused)}`);
    });

    // The chart of a figure against a parameter: opened by a link and by F8, its points the
    // trace tool's sweep, its cursor on the keys as the chart's description, the address
    // carrying it while open, and its CSV the tool's.
    await check(program, 'the dependence panel', async (open, fail) => {
        const circuit = program === 'pontel' ? 'capacitor' : 'choke';
        const tab = await open({ fragment: '#rload=150&sweep=c1,uout_ripple_pp_V' });
        const spoken = () => tab.evaluate(() => document.getElementById('DependenceCursor').textContent);
        await tab.waitForFunction(() => document.getElementById('DependenceCursor').textContent !== '', { timeout: DialogTimeout * 4 });
        const shown = await tab.evaluate(() => ({
            open: !document.getElementById('DependencePanel').hidden, figure: document.getElementById('DependenceFigure').value,
            parameter: document.getElementById('DependenceParameter').value, described: document.getElementById('DependenceChart').getAttribute('aria-describedby'),
        }));
        if (!shown.open || shown.figure !== 'uout_ripple_pp_V' || shown.parameter !== 'c1' || shown.described !== 'DependenceCursor DependenceKeys')
            fail(`opened by its link, the panel shows ${JSON.stringify(shown)}`);
        const first = await spoken();
        if (!first.startsWith('C1, мкФ: 470; Размах пульсаций, В: '))
            fail(`the cursor starts at ${JSON.stringify(first)}`);
        await tab.focus('#DependenceChart');
        await press(tab, 'ArrowRight');
        if (!(await spoken()).startsWith('C1, мкФ: 1000; '))
            fail(`after ArrowRight the cursor says ${JSON.stringify(await spoken())}`);
        // H plays the dependence from the cursor's point, Esc stops it.
        const tracing = () => tab.evaluate(() => document.getElementById('DependenceChart').dataset.trace === 'playing');
        await press(tab, 'KeyH');
        const played = await tracing();
        await press(tab, 'Escape');
        if (!played || await tracing())
            fail(`the dependence's trace ${played ? 'plays on after Esc' : 'does not play on H'}`);
        // Its exports by its buttons: the tool's CSV, an SVG with the figure's line (and its
        // rule's, where the circuit has one), the PNG.
        const expected = execFileSync(trace, [`--circuit=${circuit}`, '--rload=150', '--sweep', 'c1'], { encoding: 'utf8' });
        const folder = mkdtempSync(join(tmpdir(), 'rectifier-sweep-'));
        try {
            await (await tab.createCDPSession()).send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
            const save = (suffix, id) => downloaded(tab, id, `${program}-c1-uout_ripple_pp_V.${suffix}`, folder, () => tab.click(`#${id}`));
            const csv = (await save('csv', 'DependenceSaveCsv')).toString('utf8');
            if (csv !== expected)
                compareCsv(csv, expected, fail, 'the panel\'s CSV against the tool\'s');
            const svg = await tab.evaluate((text) => {
                const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
                return { error: doc.querySelector('parsererror') !== null, lines: doc.querySelectorAll('polyline').length };
            }, (await save('svg', 'DependenceSaveSvg')).toString('utf8'));
            // The choke filter has no rule for the ripple's span.
            if (svg.error || svg.lines !== (program === 'pontel' ? 2 : 1))
                fail(`the panel's SVG: ${JSON.stringify(svg)}`);
            const png = await save('png', 'DependenceSavePng');
            if (png.subarray(1, 4).toString() !== 'PNG')
                fail('the panel\'s PNG is no PNG');
        } finally {
            rmSync(folder, { recursive: true, force: true });
        }
        await tab.waitForFunction(() => location.hash.includes('sweep=c1,uout_ripple_pp_V'), { timeout: DialogTimeout }).catch(() =>
            fail('the address does not carry the open panel'));
        // F8 closes it, and the address lets it go; F8 opens it again.
        await press(tab, 'F8');
        await tab.waitForFunction(() => document.getElementById('DependencePanel').hidden && !rectifier.page.link().includes('sweep='),
                                  { timeout: DialogTimeout }).catch(() => fail('F8 left the panel open or its link'));
        await press(tab, 'F8');
        await tab.waitForFunction(() => !document.getElementById('DependencePanel').hidden, { timeout: DialogTimeout })
            .catch(() => fail('F8 did not open the panel again'));

        // A figure held back for a prediction is neither offered nor exported until revealed.
        const held = await open({ fragment: '#rload=150&hide=uout_ripple_pp_V&sweep=c1,uout_ripple_pp_V' });
        await held.waitForFunction(() => document.getElementById('DependenceCursor').textContent !== '', { timeout: DialogTimeout * 4 });
        const offered = () => held.evaluate(() => ({
            options: [...document.querySelectorAll('#DependenceFigure option')].map((o) => o.value),
            header: rectifier.page.viewCsv().split('\n')[0].split(','),
            spoken: document.getElementById('DependenceCursor').textContent,
        }));
        const before = await offered();
        if (before.options.includes('uout_ripple_pp_V') || before.header.includes('uout_ripple_pp_V') ||
            before.header.includes('approx_uout_ripple_pp_V') || before.header.includes('applies_uout_ripple_pp_V') ||
            before.spoken.includes('Размах пульсаций'))
            fail(`held back, the panel offers ${JSON.stringify(before)}`);
        await held.click('#Reveal');
        const after = await offered();
        // Only the capacitor filter has a rule of the ripple, and so whether it applies.
        if (!after.options.includes('uout_ripple_pp_V') || !after.header.includes('uout_ripple_pp_V') ||
            after.header.includes('applies_uout_ripple_pp_V') !== (program === 'pontel'))
            fail(`revealed, the panel offers ${JSON.stringify(after.options)}`);
    });

    // The dependence chart's labels in the program's number format, as the desktop writes them:
    // in English, whose browser groups thousands, C1's 10000 reads 10000; and a figure of a
    // narrow span (Dravik's ripple factor against L1 at a light load) has no label twice.
    await check(program, "the dependence chart's labels, ungrouped and each its own", async (open, fail) => {
        const tab = await open({ languages: 'en-US', fragment: '#lang=en&rload=1000&sweep=c1,uout_ripple_pp_V' });
        const labels = async (parameter, figure) => {
            await tab.select('#DependenceParameter', parameter);
            await tab.waitForFunction((f) => rectifier.page.view(f, 600, 320, -1, false) !== '', { timeout: DialogTimeout * 4 }, figure);
            return tab.evaluate((f) => {
                const view = JSON.parse(rectifier.page.view(f, 600, 320, -1, false));
                const texts = view.layers[0].filter((item) => item.kind === 'text' && item.rotation === 0);
                // The parameter's labels stand in a row above its title.
                const under = texts.filter((t) => t.anchor === 'centre');
                const row = Math.min(...under.map((t) => t.at[1]));
                return { x: under.filter((t) => t.at[1] === row).map((t) => t.text),
                         y: texts.filter((t) => t.anchor === 'right').map((t) => t.text) };
            }, figure);
        };
        const c1 = await labels('c1', 'uout_ripple_pp_V');
        if (!c1.x.includes('10000') || c1.x.some((t) => /[^0-9.-]/.test(t)))
            fail(`C1's labels read ${JSON.stringify(c1.x)}`);
        if (program === 'dravik') {
            const l1 = await labels('l1', 'ripple_factor');
            if (l1.y.length < 2 || new Set(l1.y).size !== l1.y.length)
                fail(`the ripple factor's labels against L1 read ${JSON.stringify(l1.y)}`);
        }
    });

    // A teacher's task above the window; figures held back everywhere on the page until the
    // student has predicted them and pressed Reveal, and again once the setting changes; the
    // report prints on one A4 page with the figures as text.
    await check(program, 'the task line, predictions and Reveal, and the printed report', async (open, fail) => {
        const tab = await open({ fragment: '#rload=150&hide=uout_ripple_pp_V,thd_percent&tol=2&task=%3Cb%3EWhy%3C%2Fb%3E%20so%3F' });
        const task = await tab.evaluate(() => {
            const line = document.getElementById('TaskLine');
            return { text: line.textContent, hidden: line.hidden, markup: line.children.length,
                     above: line.getBoundingClientRect().bottom <= document.getElementById('Form1').getBoundingClientRect().top };
        });
        if (task.hidden || task.text !== 'Задание: <b>Why</b> so?' || task.markup || !task.above)
            fail(`the task line: ${JSON.stringify(task)}`);
        // Everything the page says, to the eye or a screen reader, the report included.
        const everything = () => tab.evaluate(() => {
            rectifier.fillReport();
            const attributes = [...document.querySelectorAll('*')].flatMap((e) => [...e.attributes].map((a) => a.value));
            const values = [...document.querySelectorAll('input')].map((e) => e.value);
            return [document.body.innerText, document.getElementById('Report').textContent, ...attributes, ...values].join('\n');
        });
        const panel = () => tab.evaluate(() => {
            const rows = [...document.querySelectorAll('#MeasurePanel tbody tr')];
            const titles = [...document.querySelectorAll('#MeasurePanel thead th')].map((th) => th.textContent);
            const cell = (name, column) => {
                const row = rows.find((r) => r.cells[0].textContent === name);
                return row.cells[titles.indexOf(column)].textContent;
            };
            return { open: !document.getElementById('MeasurePanel').hidden, reveal: !document.getElementById('Reveal').hidden,
                     ripple: cell('Размах пульсаций', 'Значение'), thd: cell('Коэффициент гармоник тока THD', 'Значение'),
                     average: cell('Среднее напряжение Ud', 'Значение'),
                     rippleMiss: cell('Размах пульсаций', 'Ошибка прогноза'), thdMiss: cell('Коэффициент гармоник тока THD', 'Ошибка прогноза'),
                     fields: [...document.querySelectorAll('#MeasurePanel input')].map((e) => [e.id, e.getAttribute('aria-label')]) };
        });
        const held = await panel();
        if (!held.open || !held.reveal || held.ripple !== 'скрыто' || held.thd !== 'скрыто')
            fail(`opened, the panel shows ${JSON.stringify(held)}`);
        const expectedFields = [['Prediction-uout_ripple_pp_V', 'Прогноз: Размах пульсаций, В'],
                                ['Prediction-thd_percent', 'Прогноз: Коэффициент гармоник тока THD, %']];
        if (JSON.stringify(held.fields) !== JSON.stringify(expectedFields))
            fail(`the prediction fields are ${JSON.stringify(held.fields)}`);
        const before = await everything();

        await tab.type('#Prediction-uout_ripple_pp_V', '1');
        await tab.click('#Reveal');
        const revealed = await panel();
        if (!/^\d+,\d+ В$/.test(revealed.ripple) || !/^\d+,\d %$/.test(revealed.thd))
            fail(`revealed, the panel shows ${JSON.stringify(revealed)}`);
        for (const figure of [revealed.ripple, revealed.thd])
            if (before.includes(figure))
                fail(`${figure} stood on the page before Reveal`);
        if (!revealed.rippleMiss.endsWith('вне допуска ±2 %') || revealed.thdMiss !== 'нет прогноза')
            fail(`the predictions' differences: ${revealed.rippleMiss}; ${revealed.thdMiss}`);
        if (!(await everything()).includes(revealed.ripple))
            fail('revealed, the ripple is not in the report');
        // Revealed, a prediction stands as it was marked: typing into it changes nothing.
        await tab.type('#Prediction-uout_ripple_pp_V', '5');
        if (await tab.$eval('#Prediction-uout_ripple_pp_V', (e) => e.value) !== '1' ||
            (await panel()).rippleMiss !== revealed.rippleMiss)
            fail('a prediction was changed after the reveal');

        // One A4 page, its figures as text.
        const pdf = join(mkdtempSync(join(tmpdir(), 'report-')), 'report.pdf');
        writeFileSync(pdf, await tab.pdf({ format: 'A4', preferCSSPageSize: true }));
        const info = spawnSync('pdfinfo', [pdf], { encoding: 'utf8' }).stdout;
        const text = spawnSync('pdftotext', [pdf, '-'], { encoding: 'utf8' }).stdout.replace(/\s+/g, ' ');
        if (!/Pages:\s+1\n/.test(info) || !/A4/.test(info))
            fail(`the printed report: ${info}`);
        for (const words of [`${program === 'pontel' ? 'Pontel' : 'Dravik'}: отчёт о лабораторной работе`, 'Задание: <b>Why</b> so?',
                             'Студент:', revealed.average, revealed.ripple, 'Прогнозы: допуск ±2 %, в допуске 0 из 2'])
            if (!text.includes(words))
                fail(`the printed report lacks ${JSON.stringify(words)}: ${text}`);

        // A new setting holds its figures back again, the prediction kept.
        await tab.$eval('#R2track', (e) => { e.value = 160; e.dispatchEvent(new Event('input')); });
        const changed = await panel();
        if (changed.ripple !== 'скрыто' || await tab.$eval('#Prediction-uout_ripple_pp_V', (e) => e.value) !== '1')
            fail(`after a change the panel shows ${JSON.stringify(changed)}`);
    });

    // ---- Accessibility while comparing ----

    for (const [lang, dark] of AccessibilityRuns) {
        const scheme = dark ? 'dark' : 'light';
        await check(program, `no accessibility violations, ${lang}, ${scheme}, pinned with the cursors, then the menu`, async (open, fail) => {
            const tab = await open({ dark, fragment: `#lang=${lang}` });
            await pinAndChange(tab, ref, 'F3');
            await tab.focus('#Chart1');
            for (const key of ['Shift+ArrowRight', 'Shift+Enter', 'Shift+ArrowRight', 'ArrowRight'])
                await press(tab, key);
            reportViolations(await axeViolations(tab), fail, `${scheme}, cursors`);
            await press(tab, 'Shift+F10');
            if (await tab.$eval('#ChartMenu', (m) => m.hidden))
                fail('Shift+F10 on the chart left the menu hidden');
            reportViolations(await axeViolations(tab), fail, `${scheme}, menu`);
        });
    }

    await check(program, 'the chart\'s menu by the keyboard', async (open, fail) => {
        const tab = await open();
        const { commands, languages } = JSON.parse(await tab.evaluate(() => rectifier.page.layout()));
        await tab.focus(`#${sliders[0]}`);
        await press(tab, 'Shift+F10');
        // The commands, then the languages in a group of their own, each named in itself.
        const items = await tab.$$eval('#ChartMenu [role^=menuitem]', (all) => all.map((e) =>
            ({ id: e.id, lang: e.lang, name: e.firstChild.textContent })));
        const expected = [
            ...commands.map((c) => ({ id: itemId(c), lang: '', name: c.text })),
            ...languages.map((l) => ({ id: '', lang: l.code, name: l.name })),
        ];
        if (JSON.stringify(items) !== JSON.stringify(expected))
            fail(`the menu's items are ${JSON.stringify(items)}, expected ${JSON.stringify(expected)}`);
        const separators = await tab.$$eval('#ChartMenu > *', (all) => all.map((e) => e.getAttribute('role') === 'separator'));
        const before = [...commands.map((c) => c.separator), true];
        const shownBefore = separators.reduce((out, isSeparator, k) => {
            if (!isSeparator)
                out.push(k > 0 && separators[k - 1]);
            return out;
        }, []);
        if (JSON.stringify(shownBefore) !== JSON.stringify(before))
            fail(`the separators stand before items ${JSON.stringify(shownBefore)}, expected ${JSON.stringify(before)}`);
        const focused = () => tab.evaluate(() => document.activeElement.id || document.activeElement.lang);
        if (await focused() !== 'MeasureItem')
            fail(`the menu opens with ${await focused()} focused`);
        // Down to the pin command and Enter; Up wraps to the last item.
        const pinAt = commands.findIndex((c) => c.name === 'Pin');
        for (let k = 0; k < pinAt; ++k)
            await tab.keyboard.press('ArrowDown');
        await tab.keyboard.press('Enter');
        if (!(await tab.evaluate(() => rectifier.state())).pinned)
            fail('ArrowDown to the pin command and Enter pinned nothing');
        if (!await tab.$eval('#ChartMenu', (m) => m.hidden) || await focused() !== sliders[0])
            fail(`after a command the menu is ${await tab.$eval('#ChartMenu', (m) => (m.hidden ? 'hidden' : 'open'))} and ${await focused()} has the keyboard`);
        await press(tab, 'Shift+F10');
        await tab.keyboard.press('ArrowUp');
        if (await focused() !== languages[languages.length - 1].code)
            fail(`ArrowUp from the first item focuses ${await focused()}`);
        for (const key of ['Escape', 'Tab']) {
            if (await tab.$eval('#ChartMenu', (m) => m.hidden))
                await press(tab, 'Shift+F10');
            await tab.keyboard.press(key);
            if (!await tab.$eval('#ChartMenu', (m) => m.hidden))
                fail(`${key} left the menu open`);
        }
    });

    // ---- Languages ----

    await check(program, "the language from the address, else the browser's", async (open, fail) => {
        for (const { languages, fragment = '', lang, unknown } of LanguageChoices) {
            const what = `${fragment || 'no fragment'} in a browser of ${languages}`;
            const tab = await open({ languages, fragment });
            const seen = await tab.evaluate(() => {
                const notice = document.getElementById('Notice');
                return {
                    html: document.documentElement.lang,
                    layout: JSON.parse(rectifier.page.layout()),
                    notice: notice.textContent,
                    noticeShown: notice.getClientRects().length > 0,
                    modal: document.getElementById('Readout').open,
                };
            });
            if (seen.html !== lang || seen.layout.lang !== lang)
                fail(`${what}: the page is in ${seen.layout.lang}, <html lang="${seen.html}">; expected ${lang}`);
            // The captions in that language and with its decimal sign, as the native program has them.
            await expectState(tab, refs[lang].default, fail, what);
            const name = seen.layout.languages.find((l) => l.code === lang).name;
            const warnings = warningsOf.get(tab).filter((w) => w === seen.notice);
            if (!unknown && seen.notice)
                fail(`${what}: the page says ${JSON.stringify(seen.notice)}`);
            else if (unknown && (!seen.notice.includes(unknown) || !seen.notice.includes(name) || !seen.noticeShown ||
                                 seen.modal || warnings.length !== 1))
                fail(`${what}: the page says ${JSON.stringify(seen.notice)} (${seen.noticeShown ? 'shown' : 'not shown'}, ` +
                     `${seen.modal ? 'in a modal dialog' : 'no dialog'}; warned ${warnings.length} times); expected ` +
                     `a word on "${unknown}" and ${name}, shown once beside the page`);
            if (lang === 'en')
                for (const place of await cyrillicShown(tab))
                    fail(`${what}: Cyrillic in ${place}`);
            await tab.close();
        }
    });

    // Everything the page can show at once, opened in English in a Russian browser: the cursor
    // and its readout as the native program gives them, then a pinned run, a peak beyond the
    // scale with its mark, cursor B and the panel, a readout, the menu.
    await check(program, 'opened in English, every text is English but the language menu', async (open, fail) => {
        const tab = await open({ fragment: '#lang=en' });
        const noCyrillic = async (when) => {
            for (const place of await cyrillicShown(tab))
                fail(`${when}: Cyrillic in ${place}`);
        };
        await tab.focus('#Chart1');
        await press(tab, 'ArrowRight');
        await press(tab, 'ArrowRight');
        const cursor = JSON.parse(await tab.evaluate(() => rectifier.page.cursor()));
        if (cursor.a.text !== refs.en.cursorTexts[cursor.a.index])
            fail(`cursor A says ${JSON.stringify(cursor.a.text)}, the native ${JSON.stringify(refs.en.cursorTexts[cursor.a.index])}`);
        await press(tab, ' ');
        const readout = await readoutOpened(tab);
        if (!readout || readout[1] !== refs.en.readouts[0][cursor.a.index])
            fail(`Space on the chart reads ${JSON.stringify(readout)}, the native ${JSON.stringify(refs.en.readouts[0][cursor.a.index])}`);
        if (readout)
            await closeReadout(tab);

        await press(tab, 'F3');
        await setOffScale(tab, OffScale[program]);
        const marks = await tab.evaluate(() => JSON.parse(rectifier.page.frame()).marks.map((m) => m.text));
        if (!marks.includes(OffScale[program].english))
            fail(`the marks beyond the scale say ${JSON.stringify(marks)}, expected ${OffScale[program].english} among them`);
        await tab.focus('#Chart1');
        for (const key of ['Shift+ArrowRight', 'Shift+Enter', 'Shift+ArrowRight'])
            await press(tab, key);
        await press(tab, ' ');
        if (!await readoutOpened(tab))
            fail('Space on the chart opened no readout');
        await noCyrillic('pinned, beyond the scale, with the cursors, the panel and a readout');
        await closeReadout(tab);
        await press(tab, 'Shift+F10');
        await noCyrillic('with the menu open');
    });

    // A switch keeps everything but the texts: afterwards the page equals one opened in that
    // language after the same steps, and a reload keeps the language.
    await check(program, 'a switch of language by the menu keeps the run, the comparison and the view', async (open, fail) => {
        const steps = async (tab) => {
            await pinAndChange(tab, ref, 'F3');
            await chooseCommand(tab, 'ContrastLines');
            await tab.click('fieldset#ImaxGroup input[type=radio][value="3"]');
            await tab.click('#GrowButton');
            await tab.focus('#Chart1');
            for (const key of ['Shift+ArrowRight', 'Shift+ArrowRight', 'Shift+Enter', 'Shift+ArrowRight'])
                await press(tab, key);
        };
        for (const { fragment, to } of LanguageSwitches) {
            const what = `from ${fragment} to ${to}`;
            const tab = await open({ fragment });
            await steps(tab);
            const before = await keptByLanguage(tab);
            const textsBefore = await pageTexts(tab);
            await chooseLanguage(tab, to);
            const after = await keptByLanguage(tab);
            if (JSON.stringify(after) !== JSON.stringify(before))
                fail(`${what}: the switch changed ${JSON.stringify(before)} to ${JSON.stringify(after)}`);
            const checked = await tab.$$eval('#LanguageMenu [role=menuitemradio]', (all) => all.map((e) => [e.lang, e.getAttribute('aria-checked')]));
            if (checked.some(([code, on]) => on !== String(code === to)) || !await tab.$eval('#ChartMenu', (m) => m.hidden))
                fail(`${what}: the menu is ${await tab.$eval('#ChartMenu', (m) => (m.hidden ? 'closed' : 'open'))} with ${JSON.stringify(checked)} checked`);
            const texts = await pageTexts(tab);
            if (JSON.stringify(texts) === JSON.stringify(textsBefore))
                fail(`${what}: no text changed`);

            const fresh = await open({ fragment: `#lang=${to}` });
            await steps(fresh);
            const expected = await pageTexts(fresh);
            const apart = texts.map((t, i) => [t, expected[i]]).filter(([t, e]) => t !== e);
            if (texts.length !== expected.length || apart.length)
                fail(`${what}: the page differs from one opened in ${to} in ${apart.length} of ${expected.length} elements, ` +
                     `first ${JSON.stringify(apart[0] ?? [texts.length, expected.length])}`);
            const [look, freshLook] = [await canvasLook(tab), await canvasLook(fresh)];
            ['the chart', 'the diagram'].forEach((name, k) => {
                if (look[k] !== freshLook[k])
                    fail(`${what}: ${name} is drawn otherwise than on a page opened in ${to}`);
            });
            await fresh.close();

            await tab.waitForFunction(() => location.hash === rectifier.page.link().replace(/^[^#]*/, ''), { timeout: DialogTimeout })
                .catch(() => {});
            const [hash, link] = await tab.evaluate(() => [location.hash, rectifier.page.link()]);
            if (hash !== link.slice(link.indexOf('#')) || !hash.slice(1).split('&').includes(`lang=${to}`))
                fail(`${what}: the address ends in ${JSON.stringify(hash)}, expected the setting's link ${link} with lang=${to}`);
            await tab.reload();
            const reloaded = await pageReady(tab, program) && await tab.evaluate(() => document.documentElement.lang);
            if (reloaded !== to)
                fail(`${what}: reloaded, the page is ${reloaded ? `in ${reloaded}` : 'not ready'}`);
            await tab.close();
        }
    });

    if (shots) {
        await check(program, `screenshots in ${shots}`, async (open) => {
            mkdirSync(shots, { recursive: true });
            const sizes = [['desktop-1x', { ...Desktop, ratio: 1 }], ['desktop-2x', { ...Desktop, ratio: 2 }],
                           ['phone', { ...Phone, ratio: 2 }]];
            for (const [size, options] of sizes) {
                for (const dark of [false, true]) {
                    const scheme = dark ? 'dark' : 'light';
                    // In Russian, the designed texts, and in every other language, whose texts
                    // may be longer; the others' pictures' names say which.
                    for (const lang of Object.keys(catalogue)) {
                        const named = (what) => join(shots, [program, lang === 'ru' ? '' : lang, what, size, scheme]
                            .filter(Boolean).join('-') + '.png');
                        const tab = await open({ ...options, dark, fragment: `#lang=${lang}` });
                        await tab.screenshot({ path: named(''), fullPage: true });
                        // Comparing: pinned, changed, B put 8 ms after the start, A 5 ms later, the panel open.
                        await pinAndChange(tab, ref, 'F3');
                        await tab.focus('#Chart1');
                        for (let k = 0; k < 8; ++k)
                            await press(tab, 'Shift+ArrowRight');
                        await press(tab, 'Shift+Enter');
                        for (let k = 0; k < 5; ++k)
                            await press(tab, 'Shift+ArrowRight');
                        await tab.screenshot({ path: named('compare'), fullPage: true });
                        await press(tab, 'Shift+F10');
                        await tab.screenshot({ path: named('menu') });
                        await tab.close();
                    }
                    // The switch-on peak beyond the scale, plain and with contrast lines.
                    const peak = await open({ ...options, dark });
                    await setOffScale(peak, OffScale[program]);
                    await peak.screenshot({ path: join(shots, `${program}-off-scale-${size}-${scheme}.png`), fullPage: true });
                    await chooseCommand(peak, 'ContrastLines');
                    await peak.screenshot({ path: join(shots, `${program}-contrast-lines-${size}-${scheme}.png`), fullPage: true });
                    await peak.close();
                }
            }
        });
    }
}

// The index in the reader's language, with the catalogue's texts, and links that pass on a
// language the address asked for.
async function testIndex() {
    await check('index', "in the reader's language, by the catalogue", async (open, fail) => {
        for (const { languages, fragment = '', script = true, lang } of IndexCases) {
            const what = `${fragment || 'no fragment'} in a browser of ${languages}${script ? '' : ' without script'}`;
            const tab = await open({ languages, fragment, script });
            const seen = await tab.evaluate(() => ({
                lang: document.documentElement.lang,
                title: document.title,
                texts: Object.fromEntries([...document.querySelectorAll('[data-text]')].map((e) => [e.dataset.text, e.textContent])),
                links: [...document.querySelectorAll('a')].map((a) => [a.pathname.split('/').pop(), a.hash]),
                body: document.body.innerText,
            }));
            if (seen.lang !== lang)
                fail(`${what}: the index is in <html lang="${seen.lang}">, expected ${lang}`);
            if (seen.title !== catalogue[lang].Title)
                fail(`${what}: the index is titled ${JSON.stringify(seen.title)}, expected ${JSON.stringify(catalogue[lang].Title)}`);
            for (const key of IndexTexts)
                if (seen.texts[key] !== catalogue[lang][key])
                    fail(`${what}: ${key} reads ${JSON.stringify(seen.texts[key])}, the catalogue's ${JSON.stringify(catalogue[lang][key])}`);
            if (lang === 'en' && /\p{Script=Cyrillic}/u.test(seen.body))
                fail(`${what}: Cyrillic in ${JSON.stringify(seen.body)}`);
            const expectedLinks = ['pontel.html', 'dravik.html'].map((page) => [page, fragment]);
            if (JSON.stringify(seen.links) !== JSON.stringify(expectedLinks))
                fail(`${what}: the links are ${JSON.stringify(seen.links)}, expected ${JSON.stringify(expectedLinks)}`);
            await tab.close();
        }
    });
}

try {
    for (const program of ['pontel', 'dravik'])
        await testProgram(program);
    await testIndex();
} finally {
    await closeBrowser();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
