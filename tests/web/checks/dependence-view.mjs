// The checks of a figure against a parameter: the page's script's (web/page/dependence-script.mjs)
// and the panel's (web/page/dependence-view.mjs).

import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { check, DialogTimeout, trace } from '../harness.mjs';
import { compareCsv, downloaded, press } from '../probes.mjs';

// What each circuit's dependence offers: a figure to plot against a parameter of its own, and
// whether the circuit has a rule of the ripple's span (drawn beside the figure).
const ByCircuit = {
    capacitor: { parameter: 'c1', figure: 'uout_ripple_pp_V', rippleRule: true },
    choke: { parameter: 'l1', figure: 'ripple_factor', rippleRule: false },
};
// A circuit without a row fails here rather than skipping what only its row says.
const factsOf = (circuit) => ByCircuit[circuit] ?? (() => { throw new Error(`no dependence facts for the ${circuit} circuit`); })();

export async function dependenceChecks(program, { ref }) {
    const circuit = ref.trace.circuit, facts = factsOf(circuit);
    // A figure against a parameter through the page's scripting interface: the trace tool's
    // numbers, the rule of thumb beside them where the circuit has one, and a bad name refused.
    await check(program, 'window.rectifier.sweep gives the trace tool\'s sweep', async (open, fail) => {
        const tab = await open({ fragment: '#rload=150' });
        const { parameter, figure } = facts;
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
            if (svg.error || svg.lines !== (facts.rippleRule ? 2 : 1))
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
            after.header.includes('applies_uout_ripple_pp_V') !== facts.rippleRule)
            fail(`revealed, the panel offers ${JSON.stringify(after.options)}`);
    });

    // The dependence chart's labels in the program's number format, as the desktop writes them:
    // in English, whose browser groups thousands, C1's 10000 reads 10000; and a figure of a
    // narrow span (the choke filter's ripple factor against L1 at a light load) has no label twice.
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
        if (facts.parameter !== 'c1') {
            const own = await labels(facts.parameter, facts.figure);
            if (own.y.length < 2 || new Set(own.y).size !== own.y.length)
                fail(`the labels of ${facts.figure} against ${facts.parameter} read ${JSON.stringify(own.y)}`);
        }
    });
}
