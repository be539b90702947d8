// The checks of the chart (web/page/chart.mjs): the curves, the marks beyond the scale, the zoom,
// the contrast lines, presses and the readout, a pinned run and the cursor.

import { catalogue, check, Colours, Decimal, DialogTimeout } from '../harness.mjs';
import {
    capturePinned, chartDescription, chartFocused, chartPixels, chooseCommand, closeReadout, columnShare, commandItem,
    ComparisonColumns, expectPanel, expectState, panelShown, pinAndChange, pinnedLook, press, readoutOpened,
    setOffScale, stateText, topSample
} from '../probes.mjs';

export async function chartChecks(program, { ref, sliders }) {
    await check(program, 'a peak beyond the scale marked with its value', async (open, fail) => {
        const setting = ref.offScale;
        for (const ratio of [1, 2]) {
            const tab = await open({ ratio });
            if ((await tab.evaluate(() => JSON.parse(rectifier.page.frame()).marks)).length > 0)
                fail(`at ratio ${ratio}: marks at start-up, where every curve stays inside`);
            await setOffScale(tab, setting);
            const mark = await tab.evaluate(() => {
                const frame = JSON.parse(rectifier.page.frame());
                const m = frame.marks[0];
                if (!m)
                    return null;
                // The triangle's pixel two thirds of the way from its tip to its base.
                const [x, y] = [m.triangle[0], m.triangle[1] + 2 * (m.triangle[3] - m.triangle[1]) / 3];
                const canvas = document.getElementById('Chart1');
                const at = (v) => Math.floor((v + 0.5) * frame.ratio);
                const pixel = [...canvas.getContext('2d').getImageData(at(x), at(y), 1, 1).data.slice(0, 3)];
                return { ...m, pixel, top: frame.plot[1] };
            });
            if (!mark) {
                fail(`at ratio ${ratio}: no mark where the curve leaves the chart`);
                continue;
            }
            if (mark.series !== setting.series || mark.text !== setting.text)
                fail(`at ratio ${ratio}: the mark is series ${mark.series} "${mark.text}"; expected series ` +
                     `${setting.series} "${setting.text}"`);
            if (mark.triangle[1] !== mark.top)
                fail(`at ratio ${ratio}: the mark's tip is at y ${mark.triangle[1]}, not on the plot's top edge ${mark.top}`);
            if (mark.pixel.join() !== Colours[setting.series].join())
                fail(`at ratio ${ratio}: the mark is painted ${mark.pixel.join()}, not in its curve's colour`);
        }
    });

    await check(program, "the browser's 200 % zoom on a 1366 x 768 screen", async (open, fail) => {
        // 683 x 384 CSS pixels at two device pixels each.
        const tab = await open({ width: 683, height: 384, ratio: 2 });
        const p = await chartPixels(tab);
        if (p.size.some((n, k) => Math.abs(n / p.shown[k] - 1) > 0.02))
            fail(`the canvas has ${p.size.join(' x ')} pixels for ${p.shown.map(Math.round).join(' x ')} on the screen: not crisp`);
        const overflow = await tab.evaluate(() => {
            const width = document.documentElement.clientWidth;
            const out = [...document.querySelectorAll('#Form1 *')]
                .filter((e) => e.getClientRects().length && e.getBoundingClientRect().right > width + 0.5)
                .map((e) => e.id || e.tagName);
            return { scroll: document.documentElement.scrollWidth > width, out };
        });
        if (overflow.scroll || overflow.out.length)
            fail(`the page is wider than the window: ${overflow.out.slice(0, 5).join(', ')}`);
        // The controls still work there: a key on a slider runs again.
        const before = await stateText(tab);
        await tab.focus('#Fi0track');
        await tab.keyboard.press('ArrowRight');
        if (await stateText(tab) === before)
            fail('a key on Fi0track changed nothing');
    });

    await check(program, 'contrast lines: every curve 3:1 against the ground, measured on the canvas', async (open, fail) => {
        for (const ratio of [1, 2]) {
            const tab = await open({ ratio });
            // In each column, from the curve's top pixel up through its edge to the ground: the
            // greatest contrast with the ground; the median over the columns.
            const measure = () => tab.evaluate((colours) => {
                const canvas = document.getElementById('Chart1');
                const { data, width } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
                const frame = JSON.parse(rectifier.page.frame());
                const [px, py, pw, ph] = frame.devicePlot;
                const at = (x, y) => { const o = (y * width + x) * 4; return [data[o], data[o + 1], data[o + 2]]; };
                const luminance = (c) => c.map((v) => (v /= 255) <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4)
                    .reduce((sum, v, k) => sum + v * [0.2126, 0.7152, 0.0722][k], 0);
                const contrast = (a, b) => {
                    const [la, lb] = [luminance(a), luminance(b)];
                    return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
                };
                // The ground: the plot's commonest colour.
                const counts = new Map();
                for (let y = py; y < py + ph; y += 3)
                    for (let x = px; x < px + pw; x += 3)
                        counts.set(at(x, y).join(), (counts.get(at(x, y).join()) ?? 0) + 1);
                const ground = [...counts].sort((a, b) => b[1] - a[1])[0][0].split(',').map(Number);
                const same = (a, b) => a.join() === b.join();
                return { stroke: frame.stroke, contrasts: colours.map((colour) => {
                    const columns = [];
                    for (let x = px; x < px + pw; ++x) {
                        let y = py;
                        while (y < py + ph && !same(at(x, y), colour))
                            ++y;
                        if (y >= py + ph || y - 8 < py)
                            continue;
                        let best = contrast(colour, ground), up = y - 1;
                        for (; up >= y - 8 && !same(at(x, up), ground); --up)
                            best = Math.max(best, contrast(at(x, up), ground));
                        if (up >= y - 8)
                            columns.push(best);
                    }
                    columns.sort((a, b) => a - b);
                    return columns.length ? columns[Math.floor(columns.length / 2)] : 0;
                }) };
            }, Colours);
            const plain = await measure();
            if (!(plain.contrasts[2] < 1.5))
                fail(`at ratio ${ratio}: the yellow curve measures ${plain.contrasts[2].toFixed(2)}:1 without contrast lines`);
            await chooseCommand(tab, 'ContrastLines');
            const checked = await tab.$eval(await commandItem(tab, 'ContrastLines'), (e) => [e.getAttribute('role'), e.getAttribute('aria-checked')]);
            if (checked.join() !== 'menuitemcheckbox,true')
                fail(`at ratio ${ratio}: the menu's contrast lines are ${checked.join(' ')} once chosen`);
            const contrasted = await measure();
            if (contrasted.stroke <= plain.stroke)
                fail(`at ratio ${ratio}: the curves are ${contrasted.stroke} pixels wide, as without contrast lines`);
            contrasted.contrasts.forEach((c, s) => {
                if (!(c >= 3))
                    fail(`at ratio ${ratio}: series ${s} stands out ${c.toFixed(2)}:1 with contrast lines` +
                         ` (${plain.contrasts[s].toFixed(2)}:1 without)`);
            });
        }
    });

    for (const ratio of [1, 2]) {
        await check(program, `the three curves drawn, at pixel ratio ${ratio}`, async (open, fail) => {
            const tab = await open({ ratio });
            const p = await chartPixels(tab);
            // Drawn in the screen's own pixels, not scaled up blurred; rounding the chart's
            // size may cost a pixel or two.
            if (p.size.some((n, k) => Math.abs(n / p.shown[k] - 1) > 0.02))
                fail(`the canvas has ${p.size.join(' x ')} pixels for ${p.shown.map(Math.round).join(' x ')} on the screen`);
            // A curve runs the whole plot's width, its stroke covering at least one pixel of
            // nearly every column fully; blended edge pixels are not counted.
            const least = p.plotWidth;
            Colours.forEach((c, s) => {
                const hex = '#' + c.map((v) => v.toString(16).padStart(2, '0')).join('');
                if (p.inside[s] < least)
                    fail(`series ${s} (${hex}) has ${p.inside[s]} pixels of its colour in the plot, fewer than ${least}`);
                if (p.outside[s] > 0)
                    fail(`series ${s} (${hex}) has ${p.outside[s]} pixels of its colour outside the plot`);
            });
        });

        await check(program, `a press on each curve opens its readout, at pixel ratio ${ratio}`, async (open, fail) => {
            const tab = await open({ ratio });
            const viewport = tab.viewport();
            for (const s of [2, 1, 0]) {
                const sample = await topSample(tab, s);
                if (!sample) {
                    fail(`no sample of series ${s} is hit as that series: its curve lies under the others everywhere`);
                    continue;
                }
                const { drawn, hit } = sample;
                const at = await tab.evaluate((s, i) => rectifier.samplePoint(s, i), s, drawn);
                const where = `a press at (${at.x}, ${at.y}) on sample ${drawn} of series ${s}`;
                if (at.x < 0 || at.y < 0 || at.x >= viewport.width || at.y >= viewport.height) {
                    fail(`${where}: the point is outside the window`);
                    continue;
                }
                await tab.mouse.click(at.x, at.y);
                const opened = await tab.waitForFunction(() => document.getElementById('Readout').open, { timeout: DialogTimeout })
                    .then(() => true, () => false);
                if (!opened) {
                    fail(`${where} opened no readout`);
                    continue;
                }
                const [title, text] = await tab.evaluate(() => ['ReadoutTitle', 'ReadoutText'].map((id) => document.getElementById(id).textContent));
                if (title !== ref.program)
                    fail(`${where}: the readout is titled ${JSON.stringify(title)}, expected ${JSON.stringify(ref.program)}`);
                if (text !== ref.readouts[s][hit])
                    fail(`${where}: the readout says ${JSON.stringify(text)}, expected that of sample ${hit}: ${JSON.stringify(ref.readouts[s][hit])}`);
                await tab.click('#ReadoutOk');
                const closed = await tab.waitForFunction(() => !document.getElementById('Readout').open, { timeout: DialogTimeout })
                    .then(() => true, () => false);
                if (!closed) {
                    fail('ReadoutOk left the readout open');
                    break;
                }
            }
        });
    }

    // A change draws only what it must (the plot's changed rows over the kept frame and pinned
    // run): after changes with peaks beyond the scale, cursors and contrast lines, the chart
    // must equal one drawn afresh at a phone's ratio of 3 and at the desktop's 1.
    for (const options of [{}, { width: 360, height: 740, ratio: 3 }]) {
        await check(program, `the chart after changes equals one drawn afresh, at pixel ratio ${options.ratio ?? 1}`, async (open, fail) => {
            const tab = await open(options);
            const pixels = () => tab.evaluate(() => {
                const c = document.getElementById('Chart1');
                return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
            });
            // Past any fitting the page has queued for the next frame (the panel's opening may
            // bring a scroll bar).
            const settled = () => tab.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
            const afresh = async () => {
                await tab.evaluate(() => window.dispatchEvent(new Event('resize')));
                await settled();
                return pixels();
            };
            const compare = async (what) => {
                await settled();
                const drawn = await pixels(), fresh = await afresh();
                const at = drawn.findIndex((v, i) => v !== fresh[i]);
                if (drawn.length !== fresh.length || at >= 0)
                    fail(`${what}: the chart differs from one drawn afresh, first at byte ${at} of ${fresh.length}`);
            };
            const slider = (await tab.evaluate(() => JSON.parse(rectifier.page.layout()).sliders.map((s) => s.name)))[0];
            await tab.focus(`#${slider}`);
            for (const key of ['Home', 'ArrowRight', 'ArrowRight', 'End', 'ArrowLeft'])
                await tab.keyboard.press(key);
            await compare('after the first slider to both ends');
            await chooseCommand(tab, 'ContrastLines');
            await tab.focus(`#${slider}`);
            await tab.keyboard.press('Home');
            await tab.keyboard.press('ArrowRight');
            await compare('with contrast lines, after a slider change');
            await tab.focus('#Chart1');
            await tab.keyboard.press('ArrowRight');
            await tab.keyboard.down('Shift');
            await tab.keyboard.press('Enter');
            await tab.keyboard.up('Shift');
            await tab.focus(`#${slider}`);
            await tab.keyboard.press('ArrowRight');
            await compare('with cursor B put, after a slider change');
        });
    }

    // ---- A pinned run ----

    // Pinned by the menu or F3, and taken away by Shift+F3 or the menu.
    for (const { ratio, pin, unpin } of [{ ratio: 1, pin: 'menu', unpin: 'Shift+F3' }, { ratio: 2, pin: 'F3', unpin: 'menu' }]) {
        await check(program, `a run pinned by ${pin} drawn dashed under the live one and unpinned by ${unpin}, at pixel ratio ${ratio}`,
                    async (open, fail) => {
            const tab = await open({ ratio });
            const unpinItem = await commandItem(tab, 'Unpin');
            const unpinDisabled = () => tab.$eval(unpinItem, (e) => e.getAttribute('aria-disabled'));
            if (await unpinDisabled() !== 'true')
                fail(`at start-up the unpin command has aria-disabled ${await unpinDisabled()}, expected true`);
            await pinAndChange(tab, ref, pin);
            await expectState(tab, ref.compare.state, fail, `pinned, then End on ${ref.compare.slider}`);
            if (await unpinDisabled() !== 'false')
                fail(`with a run pinned the unpin command has aria-disabled ${await unpinDisabled()}, expected false`);
            await press(tab, 'F2');
            const pinned = await expectPanel(tab, ref.compare.measurements, fail, 'pinned');
            if (pinned && (!ComparisonColumns.every((c) => pinned.columns.includes(c)) || !pinned.setting.includes('\nСравнение: ')))
                fail(`pinned, the panel has columns ${pinned.columns.join(', ')} and the heading ${JSON.stringify(pinned.setting)}`);

            // The cursors' rows and heading follow the chart's keys, and Escape takes them away.
            await tab.focus('#Chart1');
            for (const [key, shift] of ref.compare.keys)
                await press(tab, shift ? `Shift+${key}` : key);
            await expectPanel(tab, ref.compare.measurementsCursors, fail, `pinned, after ${JSON.stringify(ref.compare.keys)} on the chart`);
            await tab.keyboard.press('Escape');
            await expectPanel(tab, ref.compare.measurements, fail, 'pinned, after Escape on the chart');
            await tab.focus(`#${ref.compare.slider}`);  // A hides with the chart's focus
            // At 80 A the pinned switch-on current stands clear of the live one, and the pinned
            // curves follow the scale.
            await tab.click('fieldset#ImaxGroup input[type=radio][value="3"]');

            await capturePinned(tab);
            if (unpin === 'menu')
                await chooseCommand(tab, 'Unpin');
            else
                await press(tab, unpin);
            if ((await tab.evaluate(() => rectifier.state())).pinned)
                fail(`${unpin} left the run pinned`);
            if (await unpinDisabled() !== 'true')
                fail(`unpinned, the unpin command has aria-disabled ${await unpinDisabled()}, expected true`);
            const unpinned = await expectPanel(tab, ref.compare.measurementsUnpinned, fail, 'unpinned');
            if (unpinned && (ComparisonColumns.some((c) => unpinned.columns.includes(c)) || unpinned.setting.includes('Сравнение')))
                fail(`unpinned, the panel has columns ${unpinned.columns.join(', ')} and the heading ${JSON.stringify(unpinned.setting)}`);
            if (await tab.evaluate(() => [3, 4, 5].some((s) => rectifier.page.curve(s).length > 0)))
                fail('unpinned, the program still gives pinned curves');

            const look = await pinnedLook(tab, Colours);
            look.series.forEach(({ same, eligible, covered, added, stray }, s) => {
                const what = `the pinned series ${s}`;
                if (stray > 0)
                    fail(`${what}: ${stray} of the ${added} pixels of its colour the pin added lie off the pinned curves`);
                if (same)
                    return;  // wholly under the live curve: the mains voltage, which no element changes
                // A dash of 6 on and 4 off covers 60 % of the curve's length.
                if (eligible < 50)
                    fail(`${what} lies within reach of other curves nearly everywhere (${eligible} free points): no fixture for it`);
                else if (covered < 0.3 * eligible || covered > 0.85 * eligible)
                    fail(`${what} shows its colour at ${covered} of ${eligible} points along it, not as a dashed line`);
                if (added === 0)
                    fail(`${what} added no pixel of its colour to the chart`);
            });
            if (look.series.every((l) => l.same))
                fail('the pinned curves equal the live ones: the slider changed nothing to compare');
            if (look.changed > 0)
                fail(`${look.changed} of ${look.points} points of the live curves look different with the pinned run: it is not under them`);

            // Nothing pinned now: the disabled command does nothing.
            await chooseCommand(tab, 'Unpin');
            if ((await tab.evaluate(() => rectifier.state())).pinned)
                fail('the disabled unpin command pinned a run');
        });
    }

    await check(program, 'pinned and live curves and cursor steps equal the native ones at a fixed lettering', async (open, fail) => {
        const tab = await open();
        const f = ref.fixed;
        const position = JSON.parse(ref.compare.state).positions[ref.compare.slider];
        const got = await tab.evaluate((program, decimal, f, slider, position) => {
            // Programs of their own, so that the page's, lettered by the browser, stays as it is.
            const Page = rectifier.page.constructor;
            const width = (text) => [...text].length * f.charWidth;
            const curves = (p) => [0, 1, 2, 3, 4, 5].map((s) => Array.from(p.curve(s)));
            const out = { curves: [], cursors: [] };
            for (const { ratio } of f.curves) {
                const p = new Page(program, 'ru', decimal, '', '-');
                p.setChart(f.size[0], f.size[1], ratio, f.textHeight, width);
                p.pin();
                p.setControl(slider, position);
                const changed = curves(p);
                p.sweep(1);
                out.curves.push({ changed, swept: curves(p) });
                p.delete();
            }
            const p = new Page(program, 'ru', decimal, '', '-');
            p.setChart(f.size[0], f.size[1], 1, f.textHeight, width);
            for (const [key, shift] of f.keys) {
                p.cursorKey(key, shift);
                out.cursors.push(p.cursor());
            }
            p.delete();
            return out;
        }, program, Decimal, f, ref.compare.slider, position);
        f.curves.forEach(({ ratio, changed, swept }, k) => {
            for (const [when, expected, actual] of [['pinned and changed', changed, got.curves[k].changed],
                                                    ['one half-period more', swept, got.curves[k].swept]]) {
                expected.forEach((e, s) => {
                    const a = actual[s];
                    const at = e.findIndex((v, i) => a[i] !== v);
                    if (a.length !== e.length || at >= 0)
                        fail(`ratio ${ratio}, ${when}: curve ${s} has ${a.length / 2} points, the native ${e.length / 2}` +
                             (at >= 0 ? `; first apart at number ${at}: ${a[at]} against ${e[at]}` : ''));
                });
            }
            if (JSON.stringify(changed.slice(0, 3)) === JSON.stringify(changed.slice(3)))
                fail(`ratio ${ratio}: the native pinned curves equal the live ones, so they show nothing`);
        });
        f.keys.forEach(([key, shift], k) => {
            if (got.cursors[k] !== f.cursors[k])
                fail(`after ${shift ? 'Shift+' : ''}${key} (key ${k + 1}) the cursor is ${got.cursors[k]}, the native ${f.cursors[k]}`);
        });
    });

    for (const ratio of [1, 2]) {
        await check(program, `a press on a pinned curve and on a live one, at pixel ratio ${ratio}`, async (open, fail) => {
            const tab = await open({ ratio });
            await pinAndChange(tab, ref, 'F3');
            // A point of a pinned curve where no live one is hit.
            const target = await tab.evaluate(() => {
                const page = rectifier.page;
                const r = JSON.parse(page.frame()).ratio;
                for (const s of [3, 4, 5]) {
                    const p = page.curve(s);
                    for (let i = p.length / 2; i < p.length + p.length / 2; i += 2) {
                        const k = i % p.length;
                        const [x, y] = [(p[k] + 0.5) / r, (p[k + 1] + 0.5) / r];
                        const reply = page.press(x, y);
                        if (reply && JSON.parse(reply).pinned)
                            return { at: rectifier.clientPoint(x, y), hit: JSON.parse(reply) };
                    }
                }
                return null;
            });
            if (!target) {
                fail('no point of a pinned curve is clear of the live ones');
            } else {
                await tab.mouse.click(target.at.x, target.at.y);
                const shown = await readoutOpened(tab);
                const expected = ref.compare.pinnedReadouts[target.hit.index];
                const where = `a press at (${target.at.x}, ${target.at.y}) on the pinned curve ${target.hit.series}`;
                if (!shown)
                    fail(`${where} opened no readout`);
                else if (shown[0] !== ref.program || shown[1] !== expected || !expected.startsWith('Запомненный прогон ('))
                    fail(`${where}: the readout is ${JSON.stringify(shown)}, expected ${JSON.stringify([ref.program, expected])}`);
                if (shown && !await closeReadout(tab))
                    fail('ReadoutOk left the readout open');
            }
            for (const s of [0, 1, 2]) {
                const sample = await topSample(tab, s);
                if (!sample) {
                    fail(`no sample of the live series ${s} is hit as that series`);
                    continue;
                }
                const at = await tab.evaluate((s, i) => rectifier.samplePoint(s, i), s, sample.drawn);
                await tab.mouse.click(at.x, at.y);
                const shown = await readoutOpened(tab);
                const expected = ref.compare.readouts[s][sample.hit];
                if (!shown)
                    fail(`a press on sample ${sample.drawn} of the live series ${s} opened no readout`);
                else if (shown[1] !== expected)
                    fail(`a press on sample ${sample.drawn} of the live series ${s} says ${JSON.stringify(shown[1])}, expected ${JSON.stringify(expected)}`);
                if (shown && !await closeReadout(tab))
                    break;
            }
        });
    }

    // ---- The chart's cursor ----

    for (const ratio of [1, 2]) {
        await check(program, `the chart's cursor by Tab and its keys, at pixel ratio ${ratio}`, async (open, fail) => {
            const tab = await open({ ratio });
            // Tab from the page's start: every slider and group, then the chart, then out of the window.
            const visited = [];
            await tab.evaluate(() => document.activeElement && document.activeElement.blur());
            for (let k = 0; k < 30 && visited[visited.length - 1] !== 'Chart1'; ++k) {
                await tab.keyboard.press('Tab');
                visited.push(await tab.evaluate(() => {
                    const e = document.activeElement;
                    return !e || e === document.body ? null : e.type === 'radio' ? e.name : e.id;
                }));
            }
            const expected = [...sliders, 'ImaxGroup', 'CFGroup'].sort();
            if (visited[visited.length - 1] !== 'Chart1' ||
                JSON.stringify(visited.slice(0, -1).sort()) !== JSON.stringify(expected))
                fail(`Tab visits ${visited.join(', ')}; expected ${expected.join(', ')} in any order, then Chart1`);
            const outline = await tab.$eval('#Chart1', (e) => getComputedStyle(e).outlineStyle);
            if (outline === 'none')
                fail('the chart shows no focus mark when Tab reaches it');

            const count = (await tab.evaluate(() => rectifier.page.samples(0).length));
            const perMs = Math.round(1 / ref.sampleSpacing);
            const column = (c) => Math.floor(c.a.x);
            const steps = [
                ['ArrowRight', (before, c) => c.a.index > before.a.index && column(c) === column(before) + 1],
                ['ArrowRight', (before, c) => c.a.index > before.a.index && column(c) === column(before) + 1],
                ['Shift+ArrowRight', (before, c) => c.a.index === before.a.index + perMs],
                ['End', (before, c) => c.a.index === count - 1],
                ['ArrowLeft', (before, c) => c.a.index < before.a.index && column(c) === column(before) - 1],
                ['Shift+ArrowLeft', (before, c) => c.a.index === before.a.index - perMs],
                ['Home', (before, c) => c.a.index === 0],
                ['ArrowLeft', (before, c) => c.a.index === 0],
                ['Shift+ArrowRight', (before, c) => c.a.index === perMs],
            ];
            let cursor = JSON.parse(await tab.evaluate(() => rectifier.page.cursor()));
            for (const [key, expectedMove] of steps) {
                const before = cursor;
                await press(tab, key);
                cursor = JSON.parse(await tab.evaluate(() => rectifier.page.cursor()));
                const what = `${key} from sample ${before.a.index} (x ${before.a.x})`;
                if (!expectedMove(before, cursor))
                    fail(`${what} puts A at sample ${cursor.a.index} (x ${cursor.a.x}) of ${count}`);
                if (cursor.a.text !== ref.cursorTexts[cursor.a.index])
                    fail(`${what}: A says ${JSON.stringify(cursor.a.text)}, the native ${JSON.stringify(ref.cursorTexts[cursor.a.index])}`);
                // The point, then the audio trace's keys.
                const description = await chartDescription(tab);
                const expected = `${cursor.a.text} ${catalogue.ru.AudioTraceKeys}`;
                if (description !== expected)
                    fail(`${what}: the chart's accessible description is ${JSON.stringify(description)}, expected ${JSON.stringify(expected)}`);
            }
            const aShare = await columnShare(tab, cursor.a.x);
            if (aShare < 0.8)
                fail(`cursor A's column is in the text colour in ${Math.round(aShare * 100)} % of the plot's rows`);

            // Enter and Space read the values at A; the chart has the keyboard again after.
            for (const key of ['Enter', ' ']) {
                await press(tab, key);
                const shown = await readoutOpened(tab);
                const expected = ref.readouts[0][cursor.a.index];
                if (!shown)
                    fail(`${JSON.stringify(key)} on the chart opened no readout`);
                else if (shown[0] !== ref.program || shown[1] !== expected)
                    fail(`${JSON.stringify(key)} on the chart: the readout is ${JSON.stringify(shown)}, expected ${JSON.stringify([ref.program, expected])}`);
                if (shown && !await closeReadout(tab))
                    fail('ReadoutOk left the readout open');
                if (!await chartFocused(tab))
                    fail(`after the readout of ${JSON.stringify(key)} the chart no longer has the keyboard`);
            }

            // Shift+Enter puts B at A and opens the panel with the differences.
            await press(tab, 'Shift+Enter');
            await press(tab, 'Shift+ArrowRight');
            cursor = JSON.parse(await tab.evaluate(() => rectifier.page.cursor()));
            if (!cursor.b || cursor.b.index !== perMs || cursor.a.index !== 2 * perMs)
                fail(`after Shift+Enter and Shift+ArrowRight the cursors are ${JSON.stringify(cursor)}`);
            const panel = await panelShown(tab);
            const deltaT = panel && panel.rows.find((r) => r[0] === 'Курсоры: Δt (A − B)');
            if (!panel)
                fail('Shift+Enter on the chart left the measurement panel hidden');
            else if (!deltaT || deltaT[1] !== `1${Decimal}00 мс` || !/\nКурсор A: .*, курсор B: /.test(panel.setting))
                fail(`with B 1 ms before A the panel's Δt row is ${JSON.stringify(deltaT)} under ${JSON.stringify(panel.setting)}`);
            if (cursor.b) {
                const bShare = await columnShare(tab, cursor.b.x);
                if (bShare < 0.4 || bShare > 0.85)
                    fail(`cursor B's column is in the text colour in ${Math.round(bShare * 100)} % of the plot's rows, not dashed`);
            }

            await tab.keyboard.press('Escape');
            cursor = JSON.parse(await tab.evaluate(() => rectifier.page.cursor()));
            const after = await panelShown(tab);
            if (cursor.b !== null)
                fail(`Escape left cursor B at ${JSON.stringify(cursor.b)}`);
            if (after && (after.rows.some((r) => r[0].startsWith('Курсоры')) || after.setting.includes('Курсор A')))
                fail(`with B taken away the panel still shows the cursors: ${JSON.stringify(after)}`);

            // Away from the chart A hides and the description empties.
            await tab.focus(`#${sliders[0]}`);
            const hidden = await columnShare(tab, cursor.a.x);
            if (hidden >= 0.5)
                fail(`with the keyboard elsewhere cursor A still shows (${Math.round(hidden * 100)} % of its column)`);
            const described = await tab.$eval('#ChartCursor', (e) => e.textContent);
            if (described !== '')
                fail(`with the keyboard elsewhere the chart is still described as ${JSON.stringify(described)}`);
        });
    }
}
