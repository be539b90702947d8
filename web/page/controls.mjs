// The window's controls, built from the program's layout, and the program's state shown on
// them.
import { element, place, setText } from './dom.mjs';

// In the phone's column order: captions and sliders, groups, diagram; the chart comes last,
// as in the desktop's tab order, and the phone's style puts it at the top. The texts are
// labelControls', at the start and at a change of language.
export function buildControls(form, layout, state) {
    const captionBox = element('div', { class: 'captions' }, form);
    const captions = new Map();
    for (const c of layout.captions) {
        const e = element('span', { id: c.name, class: 'caption' + (c.transparent ? ' transparent' : ''),
                                    'aria-live': 'off' }, captionBox);
        e.style.setProperty('--x', c.at[0]);
        e.style.setProperty('--y', c.at[1]);
        captions.set(c.name, e);
    }

    const sliders = new Map();
    for (const s of layout.sliders) {
        const box = element('div', { class: 'slider' }, form);
        const label = element('label', { for: s.name }, box);
        // The value beside the name where the label shows, at a phone's width; a screen reader
        // has it as the slider's value, not in its name.
        const name = element('span', {}, label);
        const value = element('span', { class: 'slider-value', 'aria-hidden': 'true' }, label);
        const input = element('input', { type: 'range', id: s.name, min: s.min, max: s.max, step: 1 }, box);
        place(input, s.box);
        input.value = state.positions[s.name];
        // There the label says what its caption says.
        captions.get(s.caption)?.classList.add('slider-caption');
        sliders.set(s.name, { input, param: s, label, name, value });
    }
    const sliderTexts = new Map();
    for (const t of layout.sliderTexts) {
        const e = element('span', { id: t.name, class: 'fixed-text slider-text', 'aria-hidden': 'true' }, form);
        place(e, t.box);
        sliderTexts.set(t.name, e);
    }

    const radioGroup = (id, group, checked) => {
        const set = element('fieldset', { id }, form);
        place(set, group.box);
        set.style.setProperty('--rows', Math.ceil(group.items.length / group.columns));
        element('legend', {}, set);
        group.items.forEach((_, i) => {
            const label = element('label', {}, set);
            const input = element('input', { type: 'radio', name: id, value: i }, label);
            input.checked = i === checked;
            label.append('');
        });
        return set;
    };
    const imaxGroup = radioGroup('ImaxGroup', layout.imax, state.imax);
    const cfGroup = radioGroup('CFGroup', layout.cf, state.positions.CFGroup);

    const sweep = element('fieldset', { id: 'GroupBox1' }, form);
    place(sweep, layout.sweep.box);
    element('legend', {}, sweep);
    const sweepButton = (id, b) => {
        // Out of the tab chain, as on the desktop.
        // Its key reaches it from anywhere, named in its tooltip and to a screen reader.
        const e = element('button', { id, type: 'button', tabindex: '-1',
                                      'aria-keyshortcuts': b.key.replace('Ctrl', 'Control').replace(/\+(Left|Right)$/, '+Arrow$1') }, sweep);
        e.textContent = b.text;
        e.style.setProperty('--x', b.box[0]);
        e.style.setProperty('--y', b.box[1]);
        e.style.setProperty('--w', b.box[2]);
        e.style.setProperty('--h', b.box[3]);
        return e;
    };
    const shrink = sweepButton('ShrinkButton', layout.sweep.shrink);
    const grow = sweepButton('GrowButton', layout.sweep.grow);

    const diagram = element('div', { class: 'diagram' }, form);
    place(diagram, layout.image1);
    const picture = element('canvas', { id: 'Image1', role: 'img' }, diagram);

    // The cursor's values are the chart's description, spoken as the cursor moves; the audio
    // trace's keys follow them.
    const chart = element('canvas', { id: 'Chart1', role: 'img', tabindex: '0', 'aria-describedby': 'ChartCursor ChartKeys' },
                          form);
    place(chart, layout.chart);
    const cursorText = element('p', { id: 'ChartCursor', class: 'hidden-text', 'aria-live': 'polite' }, form);
    const chartKeys = element('p', { id: 'ChartKeys', class: 'hidden-text' }, form);

    const controls = { captions, sliders, sliderTexts, imaxGroup, cfGroup, sweep, shrink, grow, picture, chart, cursorText,
                       chartKeys };
    labelControls(controls, layout);
    return controls;
}

// Every text the layout gives the controls, in its language; the places are the same in all.
export function labelControls({ sliders, sliderTexts, imaxGroup, cfGroup, sweep, shrink, grow, picture, chart, chartKeys },
                              layout) {
    for (const s of layout.sliders)
        setText(sliders.get(s.name).name, s.label);
    for (const t of layout.sliderTexts)
        setText(sliderTexts.get(t.name), t.text);
    for (const [set, group] of [[imaxGroup, layout.imax], [cfGroup, layout.cf]]) {
        setText(set.querySelector('legend'), group.title);
        set.querySelectorAll('label').forEach((label, i) => { label.lastChild.data = group.items[i]; });
    }
    setText(sweep.querySelector('legend'), layout.sweep.title);
    for (const [button, b] of [[shrink, layout.sweep.shrink], [grow, layout.sweep.grow]]) {
        button.setAttribute('aria-label', b.name);
        button.title = `${b.name} (${b.key})`;
    }
    picture.setAttribute('aria-label', layout.diagramName);
    chart.setAttribute('aria-label', layout.chartName);
    chart.title = layout.chartTip + '\n' + layout.cursorKeys + '\n' + layout.texts.AudioTraceKeys;
    setText(chartKeys, layout.texts.AudioTraceKeys);
}

// A change on a control goes to the program; afterRun shows the new run, redraw the chart
// alone where only its scale changed, and say puts a refusal beside the window.
export function wireControls(page, { captions, sliders, imaxGroup, cfGroup, shrink, grow }, afterRun, redraw, say) {
    // A value typed in the slider's place, as on the desktop: Enter sets it on the slider's grid
    // or says why not and keeps it to mend; Esc, or leaving the field, leaves the slider as it was.
    function typeValue(slider) {
        const { input, param, name, value } = sliders.get(slider);
        // Text, since either decimal sign goes; a phone still offers its number keys.
        const field = element('input', { type: 'text', inputmode: 'decimal', class: 'typed-value', autocomplete: 'off',
                                         spellcheck: 'false', 'aria-label': name.textContent });
        place(field, param.box);
        field.value = value.textContent;
        input.after(field);
        input.hidden = true;
        field.focus();
        field.select();
        let refused = false;
        let closed = false;
        const close = (back) => {
            // The field's removal blurs it, which closes it again.
            if (closed)
                return;
            closed = true;
            field.remove();
            input.hidden = false;
            if (refused)
                say('');
            if (back)
                input.focus();
        };
        field.addEventListener('keydown', (event) => {
            if (event.key === 'Escape') {
                event.preventDefault();
                close(true);
            } else if (event.key === 'Enter') {
                event.preventDefault();
                const refusal = page.typeValue(slider, field.value);
                if (!refusal) {
                    close(true);
                    afterRun();
                    return;
                }
                refused = true;
                say(refusal);
                field.select();
            }
        });
        field.addEventListener('blur', () => close(false));
    }

    for (const [name, { input, param, label }] of sliders) {
        input.addEventListener('input', () => {
            // The program keeps a slider at its lower limit; showState puts the kept position back.
            page.setControl(name, Number(input.value));
            afterRun();
        });
        input.addEventListener('keydown', (event) => {
            if (event.key === 'Enter') {
                event.preventDefault();
                typeValue(name);
                return;
            }
            // The desktop's page step is two positions.
            const step = { PageUp: 2, PageDown: -2 }[event.key];
            if (!step)
                return;
            event.preventDefault();
            input.value = Math.min(Number(input.max), Math.max(param.min, Number(input.value) + step));
            input.dispatchEvent(new Event('input'));
        });
        for (const e of [label, captions.get(param.caption)])
            e?.addEventListener('dblclick', () => typeValue(name));
    }
    // Home and End choose a group's first and last item, as on the desktop: the browser's
    // radios take only the arrows.
    for (const group of [cfGroup, imaxGroup]) {
        group.addEventListener('keydown', (event) => {
            const items = group.querySelectorAll('input[type=radio]');
            const item = { Home: items[0], End: items[items.length - 1] }[event.key];
            if (!item || event.ctrlKey || event.altKey || event.metaKey)
                return;
            event.preventDefault();
            item.focus();
            item.click();
        });
    }
    cfGroup.addEventListener('change', (event) => {
        page.setControl('CFGroup', Number(event.target.value));
        afterRun();
    });
    imaxGroup.addEventListener('change', (event) => {
        page.setImax(Number(event.target.value));
        redraw();
    });
    shrink.addEventListener('click', () => { page.sweep(-1); afterRun(); });
    grow.addEventListener('click', () => { page.sweep(1); afterRun(); });
}

// The captions, the sliders' positions and the sweep buttons as the program has them now.
export function showState(page, { captions, sliders, imaxGroup, cfGroup, shrink, grow }) {
    const state = JSON.parse(page.state());
    // Only what changed, so that a change relays out only what it touches.
    for (const [name, e] of captions)
        setText(e, state.captions[name]);
    for (const [name, { input, param, value }] of sliders) {
        // The top before the value, which the browser would otherwise hold below it.
        const top = String(state.wide ? param.wideMax : param.max);
        if (input.max !== top)
            input.max = top;
        if (input.value !== String(state.positions[name]))
            input.value = state.positions[name];
        const spoken = state.captions[param.caption] || String(input.value);
        if (input.getAttribute('aria-valuetext') !== spoken)
            input.setAttribute('aria-valuetext', spoken);
        setText(value, state.typed[name]);
    }
    // A link may set the groups too.
    for (const [group, item] of [[imaxGroup, state.imax], [cfGroup, state.positions.CFGroup]]) {
        const input = group.querySelector(`input[value="${item}"]`);
        if (!input.checked)
            input.checked = true;
    }
    shrink.disabled = !state.shrinkEnabled;
    grow.disabled = !state.growEnabled;
    // The menu's tick follows the setting, which a link may set too.
    document.querySelector('[data-command="WideRanges"]')?.setAttribute('aria-checked', String(state.wide));
}
