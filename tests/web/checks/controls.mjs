// The checks of the window's controls (web/page/controls.mjs): the sliders and their keys, a value
// typed in a slider's place, the groups, the sweep, the current scale and the wider ranges.

import { execFileSync } from 'node:child_process';
import { catalogue, check, DecimalOf, DialogTimeout, fillIn, Phone, trace } from '../harness.mjs';
import {
    chartPixels, chooseCommand, compareSamples, expectState, isDisabled, namesOf, pageSamples, press,
    pressUntilDisabled, shown, stateText
} from '../probes.mjs';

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

export async function controlsChecks(program, { ref, start, sliders }) {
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
}
