// The browser page: loads the C++ program, builds the window's controls from its layout and
// routes the mouse and keys to it as the desktop window does; the drawing is the chart's and
// the diagram's.
import { buildControls, labelControls, wireControls, showState } from './controls.mjs';
import { chartView } from './chart.mjs';
import { drawDiagram } from './diagram.mjs';
import { measurementsPanel } from './panel.mjs';
import { chartMenu, shortcut } from './menu.mjs';
import { exporter } from './exports.mjs';
import { chartCommands } from './commands.mjs';
import { labReport } from './report.mjs';
import { dependenceScript } from './dependence-script.mjs';
import { dependenceView } from './dependence-view.mjs';
import { curveKey, isTraceKey, stopTrace, toggleTrace, tracePlaying } from './audio.mjs';
import { setText, showMessage } from './dom.mjs';
import { chosenLanguage, numberSigns, showDocumentTexts } from './language.mjs';

// At most this wide, the controls stand in one column.
const PhoneWidth = 599;
const MaxScale = 2.5;

const form = document.getElementById('Form1');
const program = form.dataset.program;

// The WebAssembly comes gzipped in base64, for the page's size, and is unpacked by the
// browser itself; given it whole, the module looks for no file beside the page.
async function unpackWasm() {
    const gzip = Uint8Array.from(atob(document.getElementById('Wasm').textContent), (c) => c.charCodeAt(0));
    return new Response(new Blob([gzip]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
}

const module = await RectifierModule({ wasmBinary: await unpackWasm() });
const choice = chosenLanguage(module);
// Numbers take the chosen language's signs, as the desktop's take its locale's.
const page = new module.Page(program, choice.lang, ...numberSigns(choice.lang));
// In the page's present language.
let layout = JSON.parse(page.layout());
showDocumentTexts(layout);
// A teacher's link in the address opens its setting, or is refused whole and the designed
// setting stands; either, and an address naming a language the program lacks, is said beside
// the window, not in the way.
const notice = document.getElementById('Notice');
const say = (text) => {
    notice.setAttribute('role', 'alert');
    setText(notice, text);
};
// What the address asked for and the page could not give, said; true where its link was refused.
const sayAddress = (choice, refusal) => {
    const said = [choice.message, refusal].filter(Boolean).join(' ');
    if (said) {
        console.warn(said);
        say(said);
    }
    return Boolean(refusal);
};
sayAddress(choice, location.hash.length > 1 ? page.openLink(location.hash) : '');
// The address is the setting's link as anything changes: replaced, so that Back is not
// flooded, and once a drag rests, since a browser refuses a page that replaces it too often.
let addressTimer = 0;
const keepAddress = () => {
    clearTimeout(addressTimer);
    addressTimer = setTimeout(() => history.replaceState(history.state, '', '#' + page.link().split('#')[1]), 200);
};

const controls = buildControls(form, layout, JSON.parse(page.state()));
const { chart: canvas, picture, cursorText, shrink, grow } = controls;
const chart = chartView(page, layout, canvas);
// A menu entry runs only once the page is up, when run is there.
const menu = chartMenu(layout, (command) => run(command), switchLanguage);
const panel = measurementsPanel(page, menu.item('Measurements'), () => dependence.reveal());
panel.label(layout.texts);
const outputs = exporter(page, () => layout, program, canvas);
const report = labReport(page);
const dependence = dependenceView(page, () => layout, menu.item('Dependence'), outputs, program);
const run = chartCommands(page, layout, { chart, menu, panel, dependence, outputs, report, afterLink });
const readout = document.getElementById('Readout');

const isPhone = () => window.innerWidth <= PhoneWidth;

function fit() {
    const [cw, ch] = layout.client;
    const scale = isPhone() ? 1 : Math.min(MaxScale, (window.innerWidth - 16) / cw, Math.max(1, (window.innerHeight - 16) / ch));
    form.style.setProperty('--k', scale);
    // At a phone's width the chart keeps the desktop's proportions at the column's width.
    canvas.style.height = isPhone() ? Math.round(canvas.getBoundingClientRect().width * 0.62) + 'px' : '';
    chart.layOut(scale);
    chart.draw();
    drawDiagram(layout, picture);
}

function describeCursor() {
    setText(cursorText, document.activeElement === canvas ? JSON.parse(page.cursor()).a.text : '');
}

function afterRun() {
    keepAddress();
    showState(page, controls);
    panel.refresh();
    dependence.refresh();
    chart.draw();
    describeCursor();
}

// The link's task above the window, or none.
const taskLine = document.getElementById('TaskLine');
function showTask() {
    const task = page.task();
    setText(taskLine, task);
    taskLine.hidden = !task;
}

// What a link sets besides the controls: its task shown, and the panel opened where it asks
// for predictions, which are typed there.
function showLink() {
    showTask();
    if (JSON.parse(page.measurements()).held.length > 0)
        panel.toggle(true);
    const view = JSON.parse(page.state()).dependence;
    if (view)
        dependence.toggle(true, view);
}

function afterLink() {
    afterRun();
    showLink();
}

function showCursors() {
    chart.draw();
    describeCursor();
}

// Every text and number sign in another language; the run, the pinned run, the cursors, the
// panel and the window's scale stay as they are.
function switchLanguage(lang) {
    if (lang === layout.lang)
        return;
    page.setLanguage(lang, ...numberSigns(lang));
    layout = JSON.parse(page.layout());
    showDocumentTexts(layout);
    labelControls(controls, layout);
    menu.label(layout);
    panel.label(layout.texts);
    dependence.label();
    showTask();
    // What the address asked for no longer stands.
    setText(notice, '');
    keepAddress();
    showState(page, controls);
    panel.refresh();
    describeCursor();
    // The chart's lettering changed: laid out again, it and the diagram are drawn anew.
    fit();
}

wireControls(page, controls, afterRun, () => {
    keepAddress();
    chart.draw();
}, say);

const showReadout = (hit) => showMessage(hit.title, hit.text);

// The menu opens where the plot begins when asked for from the keyboard.
function openMenuAtChart() {
    const [x, y] = chart.frame.plot;
    const at = chart.clientPoint(x, y);
    menu.open(at.x, at.y);
}

// Where the right press that asks for the menu was.
let menuAt = null;
canvas.addEventListener('mousedown', (event) => {
    // The chart takes the keyboard by Tab only, as on the desktop.
    event.preventDefault();
    const reply = page.press(...chart.chartPoint(event.clientX, event.clientY));
    if (reply)
        showReadout(JSON.parse(reply));
    else if (event.button === 2)
        menuAt = [event.clientX, event.clientY];
});
// The curve H plays: 0 to 2, chosen by 1 to 3.
let traceSeries = 0;
canvas.addEventListener('keydown', (event) => {
    // Combinations with Ctrl, Alt or Meta stay the browser's and the page's.
    if (event.ctrlKey || event.altKey || event.metaKey)
        return;
    // The audio trace: 1 to 3 choose the curve (at once, where one plays), H plays or stops
    // it, Esc stops it before it takes B away.
    const samples = (rate) => page.chartAudio(traceSeries, rate);
    const chosen = curveKey(event);
    if (chosen !== null || isTraceKey(event) || event.key === 'Escape' && tracePlaying(canvas)) {
        event.preventDefault();
        if (chosen !== null) {
            traceSeries = chosen;
            if (tracePlaying(canvas)) {
                stopTrace();
                toggleTrace(canvas, samples);
            }
        } else if (event.key === 'Escape') {
            stopTrace();
        } else {
            toggleTrace(canvas, samples);
        }
        return;
    }
    if (!page.cursorKey(event.key, event.shiftKey))
        return;
    event.preventDefault();
    if (event.key === ' ' || event.key === 'Enter' && !event.shiftKey) {
        showReadout(JSON.parse(page.cursorReadout()));
        return;
    }
    showCursors();
    panel.refresh();
    // Enter puts B to read the differences, which the panel shows.
    if (event.key === 'Enter')
        panel.toggle(true);
});
// A shows while the chart has the keyboard, and a trace plays only then.
canvas.addEventListener('focus', showCursors);
canvas.addEventListener('blur', () => {
    stopTrace();
    showCursors();
});
document.addEventListener('contextmenu', (event) => {
    event.preventDefault();
    if (event.target === canvas && menuAt) {
        menu.open(...menuAt);
        menuAt = null;
    } else if (event.button !== 2 || event.target !== canvas && form.contains(document.activeElement)) {
        // The Menu key or Shift+F10, from any control of the window.
        if (event.button !== 2)
            openMenuAtChart();
    }
});

// The commands' keys work wherever the page has the keyboard, as the window's do, but not
// behind the readout, which is modal.
const shortcuts = layout.commands.filter((c) => c.key).map((c) => ({ command: c, matches: shortcut(c.key) }));
const sweepKeys = [[layout.sweep.shrink.key, shrink], [layout.sweep.grow.key, grow]]
    .map(([key, button]) => ({ matches: shortcut(key), button }));
document.addEventListener('keydown', (event) => {
    // A text field keeps the keys it edits with: Ctrl+V pastes a number into it rather than
    // opening a link, Ctrl+Left moves by a word rather than the sweep.
    if (event.ctrlKey && event.target instanceof HTMLInputElement && event.target.type === 'text')
        return;
    const sweepKey = readout.open ? null : sweepKeys.find((s) => s.matches(event));
    if (sweepKey) {
        // Not a slider's step as well.
        event.preventDefault();
        if (!sweepKey.button.disabled)
            sweepKey.button.click();
        return;
    }
    const found = readout.open ? null : shortcuts.find((s) => s.matches(event));
    if (!found)
        return;
    event.preventDefault();
    if (menu.enabled(found.command))
        run(found.command);
});

let resizing = 0;
window.addEventListener('resize', () => {
    cancelAnimationFrame(resizing);
    resizing = requestAnimationFrame(fit);
});
// A move to a screen of another pixel ratio draws everything again for its pixels.
const watchRatio = () => {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
        fit();
        watchRatio();
    }, { once: true });
};
watchRatio();
matchMedia('(prefers-color-scheme: dark)').addEventListener('change', () => {
    chart.paletteChanged();
    drawDiagram(layout, picture);
});

showState(page, controls);
showLink();
fit();

// The address edited in place opens as a link, as at load, its language with it (where it
// names none, the page keeps its own); refused, the setting stands. The page's own writes
// replace the address, which fires no hashchange, so it never opens its own link again.
window.addEventListener('hashchange', () => {
    const asked = chosenLanguage(module, layout.lang);
    setText(notice, '');  // what the address said before no longer stands
    if (sayAddress(asked, page.openLink(location.hash)))
        return;
    switchLanguage(asked.lang);
    afterLink();
    sayAddress(asked, '');
});

// For the tests and the benchmark: the program, its state and where samples are drawn.
window.rectifier = {
    page,
    state: () => JSON.parse(page.state()),
    samplePoint(series, index) {
        const p = page.samplePoint(series, index);
        return this.clientPoint(p.x, p.y);
    },
    // A point of the chart in its CSS pixels, as the window's client coordinates.
    clientPoint: chart.clientPoint,
    get redraws() { return chart.redraws; },
    // The report as it would be printed, filled for a test that prints the page itself.
    fillReport: report.fill,
    // A figure against a parameter: sweep('c1', 'uout_ripple_pp_V') gives a Promise of the
    // points, as rectifier-trace --sweep measures them.
    sweep: dependenceScript(page),
};
document.documentElement.dataset.ready = 'true';
