// The checks of the audio trace (web/page/audio.mjs).

import { check } from '../harness.mjs';
import { press } from '../probes.mjs';

export async function audioChecks(program) {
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
}
