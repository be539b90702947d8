// The checks of the chart's menu by the keyboard (web/page/menu.mjs).

import { check } from '../harness.mjs';
import { itemId, press } from '../probes.mjs';

export async function menuChecks(program, { sliders }) {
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
}
