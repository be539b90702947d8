// The page test's harness: the arguments, the texts the build wrote, Chromium and a page in
// a fresh tab, and each check run, its faults reported and counted.

import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from './chromium.mjs';

export const [buildWeb, reference, trace, shotsArgument] = process.argv.slice(2);
if (!buildWeb || !reference || !trace) {
    console.error('usage: node page_test.mjs BUILD_WEB_DIR PAGE_REFERENCE RECTIFIER_TRACE [SCREENSHOT_DIR]');
    process.exit(2);
}
export const shots = shotsArgument || process.env.RECTIFIER_SCREENSHOTS || '';
const only = process.env.RECTIFIER_CHECK ? new RegExp(process.env.RECTIFIER_CHECK) : null;
// The texts by language and key, as the build wrote them for the pages (tools/catalogue.py).
export const catalogue = JSON.parse(readFileSync(resolve(buildWeb, 'generated', 'catalogue.json'), 'utf8'));
export const fillIn = (text, ...values) => text.replace(/\{(\d)\}/g, (_, n) => values[n - 1]);
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

// The separator the reference is asked for: what the page shows in the ru-RU locale.
export const Locale = 'ru-RU';
export const Decimal = ',';
export const Desktop = { width: 800, height: 560 };
export const Phone = { width: 360, height: 740 };
export const Colours = [[0xff, 0x00, 0x00], [0x00, 0x80, 0x00], [0xff, 0xff, 0x00]];  // the three curves

// The decimal sign each language of the catalogue takes, as the page takes it from Intl; the
// reference is asked for the same.
export const DecimalOf = Object.fromEntries(Object.keys(catalogue).map((lang) =>
    [lang, new Intl.NumberFormat(lang).formatToParts(0.5).find((p) => p.type === 'decimal').value]));

export const Tolerance = 1e-12;  // of a series' largest magnitude: the WebAssembly build may round differently
const ReadyTimeout = 20000;
export const DialogTimeout = 5000;  // the readout opens and closes at once; this is room for a busy machine
export const DownloadTimeout = 10000;  // a download is written at once; room for a busy machine

let passed = 0;
let failed = 0;

// ---- The browser ----

let browser;
export let closeBrowser;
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
export const pageReady = (tab, program, failure = new Promise(() => {})) => program === 'index' || Promise.race([
    tab.waitForFunction(() => document.documentElement.dataset.ready === 'true', { timeout: ReadyTimeout })
        .then(() => true, () => false),
    failure.then(() => false),
]);

// Console warnings by tab, for the checks of what a page says there.
export const warningsOf = new WeakMap();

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
export async function check(program, name, body) {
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

// A fault outside any check, counted as one.
export function noteFailure(text) {
    ++failed;
    console.log(`FAIL ${text}`);
}

// The count said, and the test's status: 1 where anything failed.
export function finish() {
    console.log(`${passed} passed, ${failed} failed`);
    process.exit(failed ? 1 : 0);
}
