// The checks of the page as it starts (web/page/boot.mjs): its size, the start-up state and
// samples, the phone's layout, and a teacher's link in the address, edited in place or pasted.

import { statSync } from 'node:fs';
import { resolve } from 'node:path';
import { buildWeb, check, Decimal, DialogTimeout, Locale, pageReady, Phone } from '../harness.mjs';
import {
    chooseLanguage, closeReadout, compareSamples, expectState, isDisabled, namesOf, pageSamples, press, readoutOpened,
    shown, stateText
} from '../probes.mjs';

export async function bootChecks(program, { ref, start, sliders }) {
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

    await check(program, 'the samples at start-up equal the native run', async (open, fail) => {
        const tab = await open();
        const spacing = await tab.evaluate(() => rectifier.page.sampleSpacing());
        if (spacing !== ref.sampleSpacing)
            fail(`the sample spacing is ${spacing} ms, the native one ${ref.sampleSpacing} ms`);
        compareSamples(await pageSamples(tab), ref.samples, fail, 'at start-up');
    });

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
}
