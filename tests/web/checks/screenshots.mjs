// The checks of the pictures of the page, where the test is given a folder for them.

import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { catalogue, check, Desktop, Phone, shots } from '../harness.mjs';
import { chooseCommand, pinAndChange, press, setOffScale } from '../probes.mjs';

export async function screenshotChecks(program, { ref }) {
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
                    await setOffScale(peak, ref.offScale);
                    await peak.screenshot({ path: join(shots, `${program}-off-scale-${size}-${scheme}.png`), fullPage: true });
                    await chooseCommand(peak, 'ContrastLines');
                    await peak.screenshot({ path: join(shots, `${program}-contrast-lines-${size}-${scheme}.png`), fullPage: true });
                    await peak.close();
                }
            }
        });
    }
}
