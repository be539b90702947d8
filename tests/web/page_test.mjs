// Every program's page in the system's headless Chromium, held to what the native C++ gives
// (tools/page-reference, and the trace tool for the exports): captions, keyboard steps, a
// typed value, curves, presses, the sweep, the current scale, the capacitor, the
// measurements, a pinned run beside the live one, the chart's cursor, the chart's menu and
// exports, accessibility, a phone's width, the samples, the language (chosen from the address
// and the browser's, and switched from the menu) and the index.
// Every request but for the page's own file and data URLs is refused: a page must work
// offline and alone, copied anywhere without the build's other files.
// harness.mjs opens Chromium and the pages and counts the checks, probes.mjs reads and drives
// a page, and checks/ holds the checks by the part of the page's script they try
// (web/page/<part>.mjs); this runs them all, program by program, then the index's.
// usage: node page_test.mjs BUILD_WEB_DIR PAGE_REFERENCE RECTIFIER_TRACE [SCREENSHOT_DIR]
// RECTIFIER_PROGRAMS names the programs, space-separated, as the build's list has them;
// SCREENSHOT_DIR may also come from RECTIFIER_SCREENSHOTS; CHROMIUM names the browser;
// RECTIFIER_CHECK, a regular expression, runs only the checks whose "program: name" it finds.
import { execFileSync } from 'node:child_process';
import { accessibilityChecks } from './checks/accessibility.mjs';
import { audioChecks } from './checks/audio.mjs';
import { bootChecks } from './checks/boot.mjs';
import { chartChecks } from './checks/chart.mjs';
import { controlsChecks } from './checks/controls.mjs';
import { dependenceChecks } from './checks/dependence-view.mjs';
import { exportsChecks } from './checks/exports.mjs';
import { testIndex } from './checks/index.mjs';
import { languageChecks } from './checks/language.mjs';
import { menuChecks } from './checks/menu.mjs';
import { panelChecks } from './checks/panel.mjs';
import { reportChecks } from './checks/report.mjs';
import { screenshotChecks } from './checks/screenshots.mjs';
import { closeBrowser, DecimalOf, finish, noteFailure, reference } from './harness.mjs';

// Run in this order for each program.
const Checks = [bootChecks, controlsChecks, chartChecks, panelChecks, accessibilityChecks, audioChecks, exportsChecks,
                dependenceChecks, reportChecks, menuChecks, languageChecks, screenshotChecks];

async function testProgram(program) {
    // The native reference in each language; `ref` is the Russian one, which most checks hold to.
    const refs = {};
    try {
        for (const [lang, decimal] of Object.entries(DecimalOf))
            refs[lang] = JSON.parse(execFileSync(reference, [program, decimal, lang], { maxBuffer: 1 << 28, encoding: 'utf8' }));
    } catch (e) {
        noteFailure(`${program}: the native reference: ${e.message}`);
        return;
    }
    const ref = refs.ru;
    const start = JSON.parse(ref.default);
    const sliders = Object.keys(ref.afterKey);
    for (const checks of Checks)
        await checks(program, { refs, ref, start, sliders });
}

const programs = (process.env.RECTIFIER_PROGRAMS ?? '').split(' ').filter(Boolean);
try {
    if (programs.length === 0)
        noteFailure('RECTIFIER_PROGRAMS names no program');
    for (const program of programs)
        await testProgram(program);
    await testIndex(programs);
} finally {
    await closeBrowser();
}
finish();
