// What the page shows and how it is driven: its state, its pixels, its keys, menu, readout
// and panel, its downloads and its languages, as the checks read and use them.

import { readdirSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { Colours, DialogTimeout, DownloadTimeout, Tolerance } from './harness.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// The sliders and the capacitance of a program's switch-on peak beyond the scale (the native
// reference's offScale, from the program's folder), moved as a user would.
export const setOffScale = (tab, { sliders, cf }) => tab.evaluate(({ sliders, cf }) => {
    for (const [id, value] of Object.entries(sliders)) {
        const input = document.getElementById(id);
        input.value = value;
        input.dispatchEvent(new Event('input'));
    }
    document.querySelector(`fieldset#CFGroup input[type=radio][value="${cf}"]`).click();
}, { sliders, cf });

// ---- What the page shows ----

export const stateText = (tab) => tab.evaluate(() => rectifier.page.state());

// Captions, slider positions and the checked capacitor as the page shows them.
export const shown = (tab, names) => tab.evaluate((names) => {
    const text = (id) => { const e = document.getElementById(id); return e ? e.textContent : null; };
    const value = (id) => { const e = document.getElementById(id); return e ? Number(e.value) : null; };
    const checked = (group) => {
        const e = document.querySelector(`fieldset#${group} input[type=radio]:checked`);
        return e ? Number(e.value) : null;
    };
    return {
        captions: Object.fromEntries(names.captions.map((n) => [n, text(n)])),
        positions: Object.fromEntries(names.sliders.map((n) => [n, value(n)])),
        cf: checked('CFGroup'),
        imax: checked('ImaxGroup'),
    };
}, names);

export const namesOf = (state) => ({
    captions: Object.keys(state.captions),
    sliders: Object.keys(state.positions).filter((n) => n !== 'CFGroup'),
});

// The page against a native StateJson text: the C++ state itself, byte for byte, then
// every caption, slider and the capacitor as shown.
export async function expectState(tab, expectedText, fail, what) {
    const actual = await stateText(tab);
    if (actual !== expectedText)
        fail(`${what}: the page's state is ${actual}, the native one ${expectedText}`);
    const expected = JSON.parse(expectedText);
    const seen = await shown(tab, namesOf(expected));
    for (const [name, text] of Object.entries(expected.captions))
        if (seen.captions[name] !== text)
            fail(`${what}: ${name} shows ${JSON.stringify(seen.captions[name])}, expected ${JSON.stringify(text)}`);
    for (const name of namesOf(expected).sliders)
        if (seen.positions[name] !== expected.positions[name])
            fail(`${what}: slider ${name} stands at ${seen.positions[name]}, expected ${expected.positions[name]}`);
    if (seen.cf !== expected.positions.CFGroup)
        fail(`${what}: CFGroup has item ${seen.cf} checked, expected ${expected.positions.CFGroup}`);
}

export const chartPixels = (tab) => tab.evaluate((colours) => {
    const canvas = document.getElementById('Chart1');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const [px, py, pw, ph] = JSON.parse(rectifier.page.frame()).devicePlot;
    const inside = colours.map(() => 0), outside = colours.map(() => 0);
    let hash = 0;
    for (let y = 0; y < canvas.height; ++y) {
        for (let x = 0; x < canvas.width; ++x) {
            const o = (y * canvas.width + x) * 4;
            hash = (Math.imul(hash, 31) + (data[o] << 16 | data[o + 1] << 8 | data[o + 2])) | 0;
            const k = colours.findIndex((c) => c[0] === data[o] && c[1] === data[o + 1] && c[2] === data[o + 2]);
            if (k >= 0)
                ++(x >= px && x < px + pw && y >= py && y < py + ph ? inside : outside)[k];
        }
    }
    const box = canvas.getBoundingClientRect();
    return { inside, outside, plotWidth: pw, hash, size: [canvas.width, canvas.height],
             shown: [box.width * devicePixelRatio, box.height * devicePixelRatio] };
}, Colours);

export const isDisabled = (tab, selector) => tab.$eval(selector, (e) => e.disabled);

// Presses a sweep button until it is disabled; false where it never is.
export async function pressUntilDisabled(tab, selector) {
    for (let presses = 0; presses <= 25; ++presses) {
        if (await isDisabled(tab, selector))
            return true;
        await tab.click(selector);
    }
    return false;
}

export async function pageSamples(tab) {
    return tab.evaluate(() => [0, 1, 2].map((s) => Array.from(rectifier.page.samples(s))));
}

// Each series sample by sample; null in the reference is a value JSON cannot hold.
export function compareSamples(actual, expected, fail, what) {
    for (let s = 0; s < expected.length; ++s) {
        const a = actual[s], e = expected[s];
        if (a.length !== e.length) {
            fail(`${what}: series ${s} has ${a.length} samples, the native run ${e.length}`);
            continue;
        }
        const scale = Math.max(...e.map((v) => (v === null ? 0 : Math.abs(v))));
        let off = 0, worst = -1, worstGap = 0;
        for (let i = 0; i < e.length; ++i) {
            const gap = e[i] === null ? (Number.isFinite(a[i]) ? Infinity : 0) : Math.abs(a[i] - e[i]);
            if (!(gap <= Tolerance * scale)) {
                ++off;
                if (!(gap <= worstGap)) { worst = i; worstGap = gap; }
            }
        }
        if (off)
            fail(`${what}: series ${s} differs from the native run in ${off} of ${e.length} samples beyond ` +
                 `${Tolerance} of ${scale}; worst at ${worst}: ${a[worst]} against ${e[worst]}`);
    }
}

export async function axeViolations(tab) {
    await tab.addScriptTag({ content: axeSource });
    return tab.evaluate(async () => {
        const result = await axe.run(document);
        return result.violations.map((v) => ({
            id: v.id, impact: v.impact, help: v.help,
            nodes: v.nodes.map((n) => ({ target: n.target.join(' '), html: n.html, summary: n.failureSummary })),
        }));
    });
}

export function reportViolations(violations, fail, what) {
    for (const v of violations) {
        const nodes = v.nodes.map((n) => `\n    at ${n.target}: ${n.html}\n      ${n.summary.replace(/\n/g, '\n      ')}`);
        fail(`${what}: ${v.id} (${v.impact}): ${v.help}${nodes.join('')}`);
    }
}

// A sample of series s whose drawn point the press test gives to that series, and the
// sample it answers with: the first segment or sample within the stroke's band, often an
// earlier one. Searched from a third of the way on, so that the values are not all zero.
export const topSample = (tab, s) => tab.evaluate((s) => {
    const page = rectifier.page;
    const n = page.samples(s).length;
    for (let k = 0; k < n; ++k) {
        const i = (Math.floor(n / 3) + k) % n;
        const p = page.samplePoint(s, i);
        const reply = page.press(p.x, p.y);
        if (reply && JSON.parse(reply).series === s)
            return { drawn: i, hit: JSON.parse(reply).index };
    }
    return null;
}, s);

// ---- Keys, the menu, the readout and the panel ----

// A key with its modifiers as the commands name them: "F3", "Shift+F3", "Ctrl+Shift+C".
export async function press(tab, combination) {
    const modifiers = combination.split('+');
    const key = modifiers.pop();
    const held = modifiers.map((m) => (m === 'Ctrl' ? 'Control' : m));
    for (const m of held)
        await tab.keyboard.down(m);
    await tab.keyboard.press(key === ' ' ? 'Space' : key);
    for (const m of held.reverse())
        await tab.keyboard.up(m);
}

// The readout's title and text once it is open; null where it does not open.
export async function readoutOpened(tab) {
    const opened = await tab.waitForFunction(() => document.getElementById('Readout').open, { timeout: DialogTimeout })
        .then(() => true, () => false);
    return opened ? tab.evaluate(() => ['ReadoutTitle', 'ReadoutText'].map((id) => document.getElementById(id).textContent))
                  : null;
}

// Closes the readout with its button; false where it stays open.
export async function closeReadout(tab) {
    await tab.click('#ReadoutOk');
    return tab.waitForFunction(() => !document.getElementById('Readout').open, { timeout: DialogTimeout })
        .then(() => true, () => false);
}

// The chart's menu opened by a right press on the chart where no curve lies.
async function openMenuByMouse(tab) {
    const at = await tab.evaluate(() => {
        const [x, y, w, h] = JSON.parse(rectifier.page.frame()).plot;
        for (let py = y + 2; py < y + h; py += 3)
            for (let px = x + w - 3; px > x; px -= 3)
                if (!rectifier.page.press(px + 0.5, py + 0.5))
                    return rectifier.clientPoint(px + 0.5, py + 0.5);
        return null;
    });
    if (!at)
        throw new Error('the chart has no point free of curves to open its menu at');
    await tab.mouse.click(at.x, at.y, { button: 'right' });
    if (await tab.$eval('#ChartMenu', (m) => m.hidden))
        throw new Error(`a right press at (${at.x}, ${at.y}) left #ChartMenu hidden`);
}

export const commandsOf = async (tab) => JSON.parse(await tab.evaluate(() => rectifier.page.layout())).commands;
// The element id of a menu entry: the measurements' is named, the others carry their command's id.
export const itemId = (command) => command.name === 'Measurements' ? 'MeasureItem' : `Command${command.id}`;

// The selector of a command's menu entry, by the name the layout gives the command.
export async function commandItem(tab, name) {
    const command = (await commandsOf(tab)).find((c) => c.name === name);
    if (!command)
        throw new Error(`the layout has no chart command named ${name}`);
    return '#' + itemId(command);
}

// A command of the chart's menu, by its name in the layout, chosen with the mouse.
export async function chooseCommand(tab, name) {
    await openMenuByMouse(tab);
    await tab.click(await commandItem(tab, name));
}

// The panel as shown: its heading, column titles and cells; null while it is hidden.
export const panelShown = (tab) => tab.evaluate(() => {
    const panel = document.getElementById('MeasurePanel');
    if (panel.hidden)
        return null;
    return {
        setting: document.getElementById('MeasureSetting').textContent,
        columns: [...panel.querySelectorAll('thead th')].map((c) => c.textContent),
        rows: [...panel.querySelectorAll('tbody tr')].map((tr) => [...tr.cells].map((c) => c.textContent)),
        titles: [...panel.querySelectorAll('tbody tr')].map((tr) => [...tr.cells].map((c) => c.title)),
    };
});

// The panel against a native MeasurementsJson text; what it shows is returned for more checks.
export async function expectPanel(tab, nativeText, fail, what) {
    const shown = await panelShown(tab);
    if (!shown) {
        fail(`${what}: the measurement panel is hidden`);
        return null;
    }
    const m = JSON.parse(nativeText);
    // The rule's cells carry what it assumes as their title, as the window's tooltip.
    const titles = m.rows.map((row, r) => row.map((_, i) => (m.columns[i].key === 'rule' ? m.tips[r] : '')));
    const expected = { setting: m.setting, columns: m.columns.map((c) => c.title), rows: m.rows, titles };
    for (const key of ['setting', 'columns', 'rows', 'titles'])
        if (JSON.stringify(shown[key]) !== JSON.stringify(expected[key]))
            fail(`${what}: the panel's ${key} is ${JSON.stringify(shown[key])}, the native ${JSON.stringify(expected[key])}`);
    return shown;
}

export const ComparisonColumns = ['Сравнение', 'Разница'];

// The start-up setting pinned (by F3 or the menu), then the reference's slider to its end.
export async function pinAndChange(tab, ref, how) {
    if (how === 'F3')
        await press(tab, 'F3');
    else
        await chooseCommand(tab, 'Pin');
    await tab.focus(`#${ref.compare.slider}`);
    await tab.keyboard.press('End');
}

export const chartFocused = (tab) => tab.evaluate(() => document.activeElement === document.getElementById('Chart1'));

// The chart's accessible description as Chromium's accessibility tree has it.
export async function chartDescription(tab) {
    const node = await tab.accessibility.snapshot({ root: await tab.$('#Chart1'), interestingOnly: false });
    return node ? node.description || '' : null;
}

// The share of the plot's rows in which a logical pixel column is drawn in the page's text
// colour: a cursor's line. At a ratio that is no whole number the line's edges blend with
// the ground, so a row counts where its pixel nearest the text colour is nearer to it than
// to the ground.
export const columnShare = (tab, x) => tab.evaluate((x) => {
    const canvas = document.getElementById('Chart1');
    const frame = JSON.parse(rectifier.page.frame());
    const [, py, , ph] = frame.devicePlot;
    const first = Math.floor(Math.floor(x) * frame.ratio), last = Math.ceil((Math.floor(x) + 1) * frame.ratio) - 1;
    const width = last - first + 1;
    const data = canvas.getContext('2d').getImageData(first, py, width, ph).data;
    const rgb = (name) => {
        const probe = document.createElement('canvas').getContext('2d');
        probe.fillStyle = getComputedStyle(document.documentElement).getPropertyValue(name);
        probe.fillRect(0, 0, 1, 1);
        return probe.getImageData(0, 0, 1, 1).data;
    };
    const [text, face] = [rgb('--text'), rgb('--face')];
    const gap = (o, c) => Math.abs(data[o] - c[0]) + Math.abs(data[o + 1] - c[1]) + Math.abs(data[o + 2] - c[2]);
    let inked = 0;
    for (let row = 0; row < ph; ++row) {
        let nearest = row * width * 4;
        for (let o = nearest; o < (row + 1) * width * 4; o += 4)
            if (gap(o, text) < gap(nearest, text))
                nearest = o;
        inked += gap(nearest, text) < gap(nearest, face);
    }
    return inked / ph;
}, x);

// What the pinned curves add to the chart: captured with them, then compared after the unpin.
// Each pinned curve is followed along its length in steps of a device pixel where no other
// curve lies near: a dashed stroke in its colour covers some of those points and not others.
// Every pixel the pin added must lie on a pinned curve of that colour, and the live curves'
// points must look the same with the pinned run under them.
export const capturePinned = (tab) => tab.evaluate(() => {
    const canvas = document.getElementById('Chart1');
    window.pinnedCapture = {
        image: canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height),
        curves: [0, 1, 2, 3, 4, 5].map((s) => Array.from(rectifier.page.curve(s))),
    };
});
export const pinnedLook = (tab, colours) => tab.evaluate((colours) => {
    const canvas = document.getElementById('Chart1');
    const { image, curves } = window.pinnedCapture;
    const live = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const frame = JSON.parse(rectifier.page.frame());
    const { stroke, ratio } = frame;
    const centre = -Math.floor(stroke / 2) + stroke / 2;
    const css = (name) => {
        const probe = document.createElement('canvas').getContext('2d');
        probe.fillStyle = getComputedStyle(document.documentElement).getPropertyValue(name);
        probe.fillRect(0, 0, 1, 1);
        return [...probe.getImageData(0, 0, 1, 1).data.slice(0, 3)];
    };
    // The curves' colours first, then what else the chart is painted with.
    const palette = [...colours, css('--face'), css('--text'), [160, 160, 164]];
    const kind = (data, x, y) => {
        const o = (y * canvas.width + x) * 4;
        let best = 0, bestGap = Infinity;
        palette.forEach((c, k) => {
            const gap = Math.abs(data[o] - c[0]) + Math.abs(data[o + 1] - c[1]) + Math.abs(data[o + 2] - c[2]);
            if (gap < bestGap) { best = k; bestGap = gap; }
        });
        return best;
    };
    // Curves stroked wide into a mask: where a pixel lies within `margin` of them.
    const mask = (which, margin) => {
        const m = document.createElement('canvas');
        m.width = canvas.width;
        m.height = canvas.height;
        const ctx = m.getContext('2d');
        ctx.lineWidth = stroke + 2 * margin;
        ctx.lineCap = 'round';
        ctx.lineJoin = 'round';
        for (const s of which) {
            const p = curves[s];
            ctx.beginPath();
            for (let i = 0; i < p.length; i += 2)
                ctx.lineTo(p[i] + centre, p[i + 1] + centre);
            ctx.stroke();
        }
        const alpha = ctx.getImageData(0, 0, m.width, m.height).data;
        return (x, y) => alpha[(y * m.width + x) * 4 + 3] > 0;
    };
    const [dx, dy, dw, dh] = frame.devicePlot;
    const inPlot = (x, y) => x >= dx && x < dx + dw && y >= dy && y < dy + dh;
    const onPinned = mask([3, 4, 5], 2);
    const result = [];
    for (let k = 0; k < 3; ++k) {
        const near = mask([0, 1, 2, 3, 4, 5].filter((s) => s !== 3 + k), 2 * ratio + 1);
        const p = curves[3 + k];
        let eligible = 0, covered = 0;
        for (let i = 2; i < p.length; i += 2) {
            const [x0, y0, x1, y1] = [p[i - 2], p[i - 1], p[i], p[i + 1]];
            const steps = Math.max(1, Math.ceil(Math.hypot(x1 - x0, y1 - y0)));
            for (let t = 0; t < steps; ++t) {
                const x = Math.floor(x0 + (x1 - x0) * t / steps + centre);
                const y = Math.floor(y0 + (y1 - y0) * t / steps + centre);
                if (!inPlot(x, y) || near(x, y))
                    continue;
                ++eligible;
                covered += kind(image.data, x, y) === k;
            }
        }
        let added = 0, stray = 0;
        for (let y = dy; y < dy + dh; ++y)
            for (let x = dx; x < dx + dw; ++x)
                if (kind(image.data, x, y) === k && kind(live.data, x, y) !== k) {
                    ++added;
                    stray += !onPinned(x, y);
                }
        const same = p.length === curves[k].length && p.every((v, i) => v === curves[k][i]);
        result.push({ same, eligible, covered, added, stray });
    }
    // The live curves' own points where their colour shows: it must still show there with the
    // pinned run under them. Their blended edges take the pinned colours, so only the class counts.
    let points = 0, changed = 0;
    for (let s = 0; s < 3; ++s) {
        const p = curves[s];
        for (let i = 0; i < p.length; i += 2) {
            const x = Math.floor(p[i] + centre), y = Math.floor(p[i + 1] + centre);
            if (!inPlot(x, y) || kind(live.data, x, y) !== s)
                continue;
            ++points;
            changed += kind(image.data, x, y) !== s;
        }
    }
    return { series: result, points, changed };
}, colours);

// A download of the chart's menu, read and taken away: the file the page names
// <program>.<suffix> in `folder`, once the browser has written it whole.
export async function downloaded(tab, name, file, folder, choose = () => chooseCommand(tab, name)) {
    const path = join(folder, file);
    rmSync(path, { force: true });
    await choose();
    const until = Date.now() + DownloadTimeout;
    while (Date.now() < until) {
        const names = readdirSync(folder);
        if (names.includes(file) && !names.some((n) => n.endsWith('.crdownload'))) {
            const content = readFileSync(path);
            rmSync(path);
            return content;
        }
        await new Promise((done) => setTimeout(done, 50));
    }
    throw new Error(`no ${file} arrived in ${folder} within ${DownloadTimeout / 1000} s of choosing ${name}`);
}

// The trace tool's arguments for the page's setting.
export const traceArguments = (ref, state) => [
    `--circuit=${ref.trace.circuit}`,
    ...Object.entries(ref.trace.options).map(([name, [option, decimals]]) =>
        `${option}=${(state.positions[name] / 10 ** decimals).toFixed(decimals)}`),
    `--c1=${ref.trace.c1[state.positions.CFGroup]}`,
    `--half-periods=${state.halfPeriods}`,
];

// The page's CSV against a native one: the same lines and fields, each the same text, or
// where the WebAssembly build rounds differently (its sine may differ by an ulp) a number
// within Tolerance of its column's largest. Two texts of one number are a fault of the
// writer, not of the arithmetic.
export function compareCsv(actual, expected, fail, what) {
    const [a, e] = [actual, expected].map((text) => text.split('\n').map((line) => line.split(',')));
    if (a.length !== e.length || a[0].join() !== e[0].join()) {
        fail(`${what}: ${a.length} lines headed ${a[0].join()}, the native ${e.length} headed ${e[0].join()}`);
        return;
    }
    const scale = e[0].map((_, c) => Math.max(...e.slice(1).map((row) => Math.abs(Number(row[c]) || 0))));
    let apart = 0, reworded = 0, first = null;
    for (let i = 1; i < e.length; ++i) {
        for (let c = 0; c < e[i].length; ++c) {
            if (a[i][c] === e[i][c])
                continue;
            const [x, y] = [a[i][c], e[i][c]].map((text) => (text === '' || text === undefined ? NaN : Number(text)));
            const fault = x === y ? ++reworded : !(Math.abs(x - y) <= Tolerance * scale[c]) ? ++apart : 0;
            if (fault && !first)
                first = `line ${i + 1}, ${e[0][c]}: ${a[i][c]} against ${e[i][c]}`;
        }
    }
    if (apart || reworded)
        fail(`${what}: ${apart} fields apart beyond ${Tolerance} of their column's largest and ${reworded} ` +
             `the same number written otherwise; first at ${first}`);
}

// An SVG document as the page's own parser reads it.
export const svgLook = (tab, text) => tab.evaluate((text) => {
    const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
    const error = doc.querySelector('parsererror');
    const root = doc.documentElement;
    const ground = root.querySelector(':scope > rect');
    return {
        error: error ? error.textContent : null,
        root: root.localName,
        live: root.querySelectorAll('path.live').length,
        reference: root.querySelectorAll('path.reference').length,
        ground: ground ? ground.getAttribute('fill') : null,
        face: getComputedStyle(document.documentElement).getPropertyValue('--face').trim(),
    };
}, text);

// ---- Languages ----

// Where the page shows or speaks a Cyrillic letter outside the language menu, which names each
// language in itself: its title; every text and attribute in the body, hidden ones too, but
// for the scripts and the bilingual <noscript>; what the program draws on the chart (its scene
// with the cursor, and the marks) and on the diagram.
export const cyrillicShown = (tab) => tab.evaluate(() => {
    const cyrillic = /\p{Script=Cyrillic}/u;
    const found = [];
    const note = (where, text) => { if (cyrillic.test(text)) found.push(`${where}: ${JSON.stringify(text)}`); };
    note('the title', document.title);
    const languageMenu = document.getElementById('LanguageMenu');
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT, {
        acceptNode: (n) => (n === languageMenu || ['SCRIPT', 'NOSCRIPT'].includes(n.nodeName) ? NodeFilter.FILTER_REJECT
                                                                                             : NodeFilter.FILTER_ACCEPT),
    });
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
        if (n.nodeType === Node.TEXT_NODE)
            note(`a text in ${n.parentElement.id || n.parentElement.localName}`, n.data);
        else
            for (const a of n.attributes)
                note(`${a.name} of ${n.id || n.localName}`, a.value);
    }
    const page = rectifier.page;
    const layout = JSON.parse(page.layout());
    note("the chart's scene", page.scene(true, -1));
    note("the chart's marks", JSON.stringify(JSON.parse(page.frame()).marks));
    note('the diagram', JSON.stringify([layout.schematic, layout.annotations]));
    return found;
});

// What a page says and how, element by element: each one's attributes but its style, which
// holds places, and its own texts; its title and language first.
export const pageTexts = (tab) => tab.evaluate(() => [
    `<html lang=${document.documentElement.lang}> ${document.title}`,
    ...[...document.body.querySelectorAll('*')].filter((e) => e.localName !== 'script').map((e) => {
        const attributes = [...e.attributes].filter((a) => a.name !== 'style').map((a) => ` ${a.name}="${a.value}"`);
        const texts = [...e.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE).map((n) => n.data);
        return `<${e.localName}${attributes.join('')}> ${JSON.stringify(texts)}`;
    }),
]);

// The chart and the diagram as drawn.
export const canvasLook = (tab) => tab.evaluate(() => ['Chart1', 'Image1'].map((id) => document.getElementById(id).toDataURL()));

// What a change of language must leave as it was: the setting, the run's length, the current
// scale, the pinned run, the cursors, the panel, the contrast lines' stroke, the window's
// scale and who has the keyboard.
export const keptByLanguage = (tab) => tab.evaluate(() => {
    const { positions, imax, halfPeriods, pinned } = JSON.parse(rectifier.page.state());
    const { a, b } = JSON.parse(rectifier.page.cursor());
    return {
        positions, imax, halfPeriods, pinned,
        sliders: [...document.querySelectorAll('input[type=range]')].map((e) => Number(e.value)),
        cursors: [a.index, b && b.index],
        panel: !document.getElementById('MeasurePanel').hidden,
        stroke: JSON.parse(rectifier.page.frame()).stroke,
        scale: document.getElementById('Form1').style.getPropertyValue('--k'),
        focused: document.activeElement.id,
    };
});

// A language chosen from the chart's menu by the keyboard, as someone who reads none of the
// page's texts would find it: the menu from the chart, then down to the language's own name.
export async function chooseLanguage(tab, code) {
    await tab.focus('#Chart1');
    await press(tab, 'Shift+F10');
    const reached = () => tab.evaluate((code) => document.activeElement.lang === code, code);
    for (let k = 0; k < 30 && !await reached(); ++k)
        await tab.keyboard.press('ArrowDown');
    if (!await reached())
        throw new Error(`ArrowDown in the chart's menu reaches no entry in the language ${code}`);
    await tab.keyboard.press('Enter');
}
