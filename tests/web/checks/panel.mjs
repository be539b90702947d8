// The checks of the measurement panel (web/page/panel.mjs), shown and hidden and beside a pinned
// run.

import { check } from '../harness.mjs';
import { press } from '../probes.mjs';

export async function panelChecks(program, { ref }) {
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
}
