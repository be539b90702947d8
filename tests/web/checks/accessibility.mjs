// The checks of the whole page audited for accessibility in every language and scheme.

import { catalogue, check } from '../harness.mjs';
import { axeViolations, pinAndChange, press, reportViolations } from '../probes.mjs';

// Both schemes in every language: a text's length or script must cost no accessibility.
const AccessibilityRuns = Object.keys(catalogue).flatMap((lang) => [[lang, false], [lang, true]]);

export async function accessibilityChecks(program, { ref }) {
    for (const [lang, dark] of AccessibilityRuns) {
        const scheme = dark ? 'dark' : 'light';
        await check(program, `no accessibility violations, ${lang}, ${scheme}, measurements shown`, async (open, fail) => {
            const tab = await open({ dark, fragment: `#lang=${lang}` });
            await tab.keyboard.press('F2');
            reportViolations(await axeViolations(tab), fail, scheme);
        });
    }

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
}
