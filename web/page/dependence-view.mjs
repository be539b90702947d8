// The chart of a figure against a parameter, beside the window as the desktop's panel: a
// figure and a parameter to choose, the points measured a few at a time between frames from
// the present setting, drawn from the program's scene, and a cursor on the keys that a
// screen reader hears.
import { element, setText } from './dom.mjs';
import { playScene, sceneInks } from './scene.mjs';
import { Slice } from './dependence-script.mjs';
import { isTraceKey, stopTrace, toggleTrace, tracePlaying } from './audio.mjs';

// The exports, as the run's chart names them: by the button, its text and file type.
const Exports = [['DependenceSaveCsv', 'CommandSaveCsv', 'csv', 'text/csv'], ['DependenceSaveSvg', 'CommandSaveSvg', 'svg', 'image/svg+xml'],
                 ['DependenceSavePng', 'CommandSavePng', 'png', 'image/png']];

// outputs downloads the exports, named after the program, the parameter and the figure.
export function dependenceView(page, present, checkItem, outputs, program) {
    const panel = document.getElementById('DependencePanel');
    const figureBox = document.getElementById('DependenceFigure'), parameterBox = document.getElementById('DependenceParameter');
    const canvas = document.getElementById('DependenceChart'), cursorText = document.getElementById('DependenceCursor');
    const progress = document.getElementById('DependenceProgress');
    let cursor = null;  // the point's index, once the points are there; null starts at the present setting
    let request = 0;
    let ready = false;
    let hidden = '';  // the figures held back when the choices were last made
    let measuredFor = '';  // the setting's generation and the parameter of the points measured last

    function label() {
        const layout = present();
        const held = JSON.parse(page.state()).hidden;
        hidden = held.join();
        setText(document.getElementById('DependenceTitle'), layout.texts.DependencePanelTitle.replace('{1}', layout.programName));
        setText(document.getElementById('DependenceFigureLabel'), layout.texts.DependenceFigureLabel);
        setText(document.getElementById('DependenceParameterLabel'), layout.texts.DependenceParameterLabel);
        canvas.setAttribute('aria-label', layout.texts.DependenceChartName);
        canvas.title = layout.texts.DependenceTraceKeys;
        setText(document.getElementById('DependenceKeys'), layout.texts.DependenceTraceKeys);
        for (const [id, text] of Exports)
            setText(document.getElementById(id), layout.texts[text]);
        // A figure held back for a prediction is not offered until it is revealed.
        const figures = layout.dependence.figures.filter((f) => !held.includes(f.key));
        for (const [box, choices] of [[figureBox, figures], [parameterBox, layout.dependence.parameters]]) {
            const chosen = box.value;
            box.replaceChildren(...choices.map((c) => {
                const option = element('option', { value: c.key });
                option.textContent = c.name;
                return option;
            }));
            box.value = chosen || (box === figureBox ? 'uout_ripple_pp_V' : 'c1');
            if (box.selectedIndex < 0)
                box.selectedIndex = 0;
        }
    }

    // The choices again where the figures held back changed: a reveal, or a new setting.
    function followHeld() {
        if (JSON.parse(page.state()).hidden.join() !== hidden) {
            label();
            page.setViewShown(parameterBox.value, figureBox.value);
        }
    }

    function draw() {
        followHeld();
        const ratio = window.devicePixelRatio || 1;
        const rect = canvas.getBoundingClientRect();
        const width = Math.max(Math.round(rect.width), 200), height = Math.max(Math.round(rect.height), 150);
        canvas.width = Math.round(width * ratio);
        canvas.height = Math.round(height * ratio);
        const ctx = canvas.getContext('2d');
        ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
        const reply = ready ? page.view(figureBox.value, width, height, cursor ?? -1, document.activeElement === canvas) : '';
        const inks = sceneInks(page);
        if (!reply) {
            ctx.fillStyle = inks.ground;
            ctx.fillRect(0, 0, width, height);
            return;
        }
        const view = JSON.parse(reply);
        cursor = view.cursor;
        const style = getComputedStyle(canvas);
        ctx.font = style.fontSize + ' ' + style.fontFamily;
        const [frame, curves, marks, cursors] = view.layers;
        playScene(ctx, frame, inks);
        // A rule that leaves the plot where it does not hold is cut at its edge.
        ctx.save();
        ctx.beginPath();
        ctx.rect(view.plot[0], view.plot[1] - 1, view.plot[2] + 1, view.plot[3] + 2);
        ctx.clip();
        playScene(ctx, curves, inks);
        ctx.restore();
        playScene(ctx, marks, inks);
        playScene(ctx, cursors, inks);
        setText(cursorText, view.cursorText);
    }

    // Measures the points from the present setting between frames; a newer request stops it.
    function compute() {
        measuredFor = JSON.stringify([page.setting(), parameterBox.value]);
        const mine = ++request;
        ready = false;
        cursor = null;
        const total = page.startViewDependence(parameterBox.value);
        if (!total)
            return;
        page.setViewShown(parameterBox.value, figureBox.value);
        let done = 0;
        const said = () => setText(progress, present().texts.DependenceProgress.replace('{1}', done).replace('{2}', total));
        said();
        progress.hidden = false;
        const slice = () => {
            if (mine !== request)
                return;
            const until = performance.now() + Slice;
            while (page.viewDependenceStep()) {
                ++done;
                if (performance.now() >= until) {
                    said();
                    requestAnimationFrame(slice);
                    return;
                }
            }
            ready = true;
            progress.hidden = true;
            draw();
        };
        requestAnimationFrame(slice);
    }

    figureBox.addEventListener('change', () => {
        page.setViewShown(parameterBox.value, figureBox.value);
        draw();
    });
    parameterBox.addEventListener('change', compute);
    canvas.addEventListener('keydown', (event) => {
        if (!ready || event.ctrlKey || event.altKey || event.metaKey)
            return;
        // The audio trace from the cursor's point: H plays or stops it, Esc stops it.
        if (isTraceKey(event) || event.key === 'Escape' && tracePlaying(canvas)) {
            event.preventDefault();
            if (event.key === 'Escape')
                stopTrace();
            else
                toggleTrace(canvas, (rate) => page.viewAudio(figureBox.value, cursor ?? 0, rate));
            return;
        }
        const step = { ArrowLeft: -1, ArrowRight: 1, Home: -1e6, End: 1e6 }[event.key];
        if (step === undefined)
            return;
        event.preventDefault();
        cursor = Math.max(0, cursor + step);  // the program keeps it within the points
        draw();
    });
    const contents = {
        csv: () => page.viewCsv(),
        svg: () => {
            const rect = canvas.getBoundingClientRect();
            return page.viewSvg(figureBox.value, Math.round(rect.width), Math.round(rect.height), ...outputs.palette());
        },
        png: () => new Promise((done) => canvas.toBlob(done, 'image/png')),
    };
    for (const [id, , suffix, type] of Exports)
        document.getElementById(id).addEventListener('click', async () => {
            if (ready)
                outputs.download(`${program}-${parameterBox.value}-${figureBox.value}.${suffix}`, await contents[suffix](), type);
        });
    canvas.addEventListener('focus', draw);
    canvas.addEventListener('blur', () => {
        stopTrace();  // a trace plays only while its chart has the keyboard
        draw();
    });
    label();

    return {
        label() {
            label();
            if (!panel.hidden)
                draw();
        },
        // After any change: measured again while the panel is open, where the setting changed
        // (the lab's count of settings, the wider ranges in it; not the sweep's length or the scale).
        refresh() {
            if (!panel.hidden && JSON.stringify([page.setting(), parameterBox.value]) !== measuredFor)
                compute();
        },
        // After a reveal: the figures it shows may be chosen.
        reveal() {
            if (!panel.hidden)
                draw();
        },
        toggle(open = panel.hidden, choice = null) {
            panel.hidden = !open;
            checkItem.setAttribute('aria-checked', String(open));
            if (!open) {
                ++request;
                page.setViewShown('', '');
                return;
            }
            followHeld();
            if (choice) {
                figureBox.value = choice.figure;
                parameterBox.value = choice.parameter;
                if (figureBox.selectedIndex < 0)
                    figureBox.selectedIndex = 0;  // held back
            }
            compute();
        },
        csv: () => page.viewCsv(),
    };
}
