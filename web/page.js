// The browser page: builds the window's controls from the program's layout, draws the chart
// and the circuit picture from what the C++ program returns, and routes the mouse and keys
// to it as the desktop window does.
'use strict';

(async function () {
    const form = document.getElementById('Form1');
    const program = form.dataset.program;
    const PhoneWidth = 599;  // at most this wide, the controls stand in one column
    const MaxScale = 2.5;

    // The browser's regional number signs, as the desktop takes the user's locale.
    const parts = new Intl.NumberFormat(undefined, { useGrouping: true }).formatToParts(-12345.5);
    const sign = (type, fallback) => (parts.find((p) => p.type === type) || { value: fallback }).value;

    const module = await RectifierModule();
    const page = new module.Page(program, sign('decimal', '.'), sign('group', ''), sign('minusSign', '-'));
    const layout = JSON.parse(page.layout());
    let state = JSON.parse(page.state());

    const element = (tag, attributes = {}, parent = null) => {
        const e = document.createElement(tag);
        for (const [name, value] of Object.entries(attributes))
            e.setAttribute(name, value);
        if (parent)
            parent.appendChild(e);
        return e;
    };
    const place = (e, [x, y, w, h]) => {
        e.classList.add('placed');
        e.style.setProperty('--x', x);
        e.style.setProperty('--y', y);
        e.style.setProperty('--w', w);
        e.style.setProperty('--h', h);
    };

    // In the phone's column order: captions and sliders, groups, diagram; the chart comes
    // last, as in the desktop's tab order, and the phone's style puts it at the top.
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
        element('label', { for: s.name }, box).textContent = s.label;
        const input = element('input', { type: 'range', id: s.name, min: s.min, max: s.max, step: 1 }, box);
        place(input, s.box);
        input.value = state.positions[s.name];
        sliders.set(s.name, { input, param: s });
    }
    for (const t of layout.sliderTexts) {
        const e = element('span', { id: t.name, class: 'fixed-text slider-text', 'aria-hidden': 'true' }, form);
        e.textContent = t.text;
        place(e, t.box);
    }

    const radioGroup = (id, group, checked) => {
        const set = element('fieldset', { id }, form);
        place(set, group.box);
        set.style.setProperty('--rows', Math.ceil(group.items.length / group.columns));
        element('legend', {}, set).textContent = group.title;
        group.items.forEach((text, i) => {
            const label = element('label', {}, set);
            const input = element('input', { type: 'radio', name: id, value: i }, label);
            input.checked = i === checked;
            label.append(text);
        });
        return set;
    };
    const imaxGroup = radioGroup('ImaxGroup', layout.imax, state.imax);
    const cfGroup = radioGroup('CFGroup', layout.cf, state.positions.CFGroup);

    const sweep = element('fieldset', { id: 'GroupBox1' }, form);
    place(sweep, layout.sweep.box);
    element('legend', {}, sweep).textContent = layout.sweep.title;
    const sweepButton = (id, b) => {
        // Out of the tab chain, as on the desktop.
        // Its key reaches it from anywhere, named in its tooltip and to a screen reader.
        const e = element('button', { id, type: 'button', tabindex: '-1', 'aria-label': b.name,
                                      'aria-keyshortcuts': b.key.replace('Ctrl', 'Control').replace(/\+(Left|Right)$/, '+Arrow$1'),
                                      title: `${b.name} (${b.key})` }, sweep);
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
    const picture = element('canvas', { id: 'Image1', role: 'img', 'aria-label': layout.diagramName }, diagram);
    const [ix, iy, iw, ih] = layout.image1;

    // The cursor's values are the chart's description, spoken as the cursor moves.
    const chart = element('canvas', { id: 'Chart1', role: 'img', tabindex: '0', 'aria-label': layout.chartName,
                                      'aria-describedby': 'ChartCursor', title: layout.chartTip + '\n' + layout.cursorKeys }, form);
    place(chart, layout.chart);
    const cursorText = element('p', { id: 'ChartCursor', class: 'hidden-text', 'aria-live': 'polite' }, form);

    // The chart's commands, in ChartCommand's order as the layout's ids give it; the exports
    // go by their file's suffix.
    const [Measurements, Pin, Unpin, CopyImage] = [0, 1, 2, 3];
    const ContrastLines = 8;
    const menu = document.getElementById('ChartMenu');
    const menuItems = new Map();
    for (const c of layout.commands) {
        if (c.separator)
            element('div', { role: 'separator' }, menu);
        const item = element('button', { type: 'button', tabindex: '-1', role: 'menuitem',
                                          id: c.id === Measurements ? 'MeasureItem' : `Command${c.id}` }, menu);
        item.append(c.text);
        if (c.key) {
            item.setAttribute('aria-keyshortcuts', c.key.replace('Ctrl', 'Control'));
            element('span', { class: 'key', 'aria-hidden': 'true' }, item).textContent = c.key;
        }
        item.addEventListener('click', () => {
            if (item.getAttribute('aria-disabled') === 'true')
                return;
            closeMenu();
            runCommand(c);
        });
        menuItems.set(c.id, item);
    }
    const measureItem = menuItems.get(Measurements);
    measureItem.setAttribute('role', 'menuitemcheckbox');
    measureItem.setAttribute('aria-checked', 'false');
    const contrastItem = menuItems.get(ContrastLines);
    contrastItem.setAttribute('role', 'menuitemcheckbox');
    contrastItem.setAttribute('aria-checked', 'false');
    const unpinItem = menuItems.get(Unpin);
    unpinItem.setAttribute('aria-disabled', String(!state.pinned));
    const panel = document.getElementById('MeasurePanel');
    const readout = document.getElementById('Readout');

    // ---- The chart ----

    const colour = (name) => getComputedStyle(document.documentElement).getPropertyValue(name).trim();
    // Any CSS colour as its red, green and blue, as a canvas paints it.
    const rgbOf = (css) => {
        const probe = document.createElement('canvas').getContext('2d');
        probe.fillStyle = css;
        probe.fillRect(0, 0, 1, 1);
        return [...probe.getImageData(0, 0, 1, 1).data.slice(0, 3)];
    };
    let frame = null;
    let font = '';
    let redraws = 0;
    let scale = 1;  // the window's, as the script fits it to the browser

    // Lays the chart out at the window's own size and lettering, for device pixels that are
    // the window's scale times the screen's: the desktop window at that display scale.
    function layOutChart() {
        const ratio = (window.devicePixelRatio || 1) * scale;
        const rect = chart.getBoundingClientRect();
        const width = Math.max(Math.round(rect.width / scale), 100);
        const height = Math.max(Math.round(rect.height / scale), 80);
        chart.width = Math.round(width * ratio);
        chart.height = Math.round(height * ratio);
        const style = getComputedStyle(chart);
        font = parseFloat(style.fontSize) / scale + 'px ' + style.fontFamily;
        const ctx = chart.getContext('2d');
        ctx.font = font;
        const m = ctx.measureText('0123456789');
        const textHeight = Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
        page.setChart(width, height, ratio, textHeight, (text) => Math.ceil(ctx.measureText(text).width));
    }

    function drawChart() {
        frame = JSON.parse(page.frame());
        const ctx = chart.getContext('2d');
        const r = frame.ratio;
        const [w, h] = frame.size;
        const [px, py, pw, ph] = frame.plot;
        const right = px + pw - 1, bottom = py + ph - 1;
        const c = frame.constants;
        const text = colour('--text');
        ctx.setTransform(r, 0, 0, r, 0, 0);
        ctx.fillStyle = colour('--face');
        ctx.fillRect(0, 0, w, h);

        // One-pixel lines through pixel centres, as the desktop draws them.
        const line = (x0, y0, x1, y1) => {
            ctx.beginPath();
            ctx.moveTo(x0 + 0.5, y0 + 0.5);
            ctx.lineTo(x1 + 0.5, y1 + 0.5);
            ctx.stroke();
        };
        ctx.lineWidth = 1;
        const bevel = (x0, y0, x1, y1, topLeft, bottomRight) => {
            ctx.strokeStyle = topLeft;
            line(x0, y0, x1, y0);
            line(x0, y0, x0, y1);
            ctx.strokeStyle = bottomRight;
            line(x0, y1, x1, y1);
            line(x1, y0, x1, y1);
        };
        bevel(0, 0, w - 1, h - 1, colour('--light'), colour('--shadow'));
        bevel(1, 1, w - 2, h - 2, colour('--mid'), colour('--light'));

        ctx.strokeStyle = 'gray';
        ctx.setLineDash([1, 2]);
        for (const [x] of frame.bottom)
            line(x, py, x, bottom);
        for (const [y] of frame.right)
            line(px, y, right, y);
        ctx.setLineDash([]);

        ctx.strokeStyle = text;
        ctx.fillStyle = text;
        line(px, bottom, right, bottom);
        line(px, py, px, bottom);
        line(right, py, right, bottom);
        ctx.font = font;
        ctx.textBaseline = 'middle';
        const th = frame.textHeight;
        for (const x of frame.bottomMinor)
            line(x, bottom + 1, x, bottom + c.minorTick);
        ctx.textAlign = 'center';
        for (const [x, label] of frame.bottom) {
            line(x, bottom + 1, x, bottom + c.majorTick);
            ctx.fillText(label, x + 0.5, bottom + c.majorTick + 1 + th / 2);
        }
        for (const y of frame.leftMinor)
            line(px - c.minorTick, y, px - 1, y);
        ctx.textAlign = 'right';
        for (const [y, label] of frame.left) {
            line(px - c.majorTick, y, px - 1, y);
            ctx.fillText(label, px - c.majorTick - 2, y + 0.5);
        }
        for (const y of frame.rightMinor)
            line(right + 1, y, right + c.minorTick, y);
        ctx.textAlign = 'left';
        for (const [y, label] of frame.right) {
            line(right + 1, y, right + c.majorTick, y);
            ctx.fillText(label, right + c.majorTick + 3, y + 0.5);
        }
        ctx.textAlign = 'center';
        ctx.fillText(frame.titles.bottom, px + pw / 2, bottom + c.majorTick + 2 + th * 1.5);
        const upwards = (x, title) => {
            ctx.save();
            ctx.translate(x, py + ph / 2);
            ctx.rotate(-Math.PI / 2);
            ctx.fillText(title, 0, 0);
            ctx.restore();
        };
        upwards(c.bevel + c.pad + th / 2, frame.titles.left);
        upwards(w - 1 - c.bevel - c.pad - th / 2, frame.titles.right);

        // The curves in device pixels, clipped to the plot: a stroke as wide as the band the
        // desktop sweeps, laid over the same pixels.
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        const [dx, dy, dw, dh] = frame.devicePlot;
        ctx.save();
        ctx.beginPath();
        ctx.rect(dx, dy, dw, dh);
        ctx.clip();
        const stroke = frame.stroke;
        const centre = -Math.floor(stroke / 2) + stroke / 2;  // the band's middle from the line's pixel
        ctx.lineWidth = stroke;
        ctx.lineJoin = 'round';
        const face = colour('--face');
        const strokeCurve = (s) => {
            const points = page.curve(s);
            if (points.length === 0)
                return;
            // Contrast lines: a curve that stands out little from the ground is edged in the
            // lettering's colour, a stroke wider by the edge each side under it.
            const edged = frame.contrast && contrast(layout.seriesColours[s % 3], face) < layout.minCurveContrast;
            for (const [style, width] of edged ? [[text, stroke + 2 * frame.edge], [layout.seriesColours[s % 3], stroke]]
                                               : [[layout.seriesColours[s % 3], stroke]]) {
                ctx.strokeStyle = style;
                ctx.lineWidth = width;
                path(points);
                ctx.stroke();
            }
        };
        const path = (points) => {
            ctx.beginPath();
            ctx.moveTo(points[0] + centre, points[1] + centre);
            for (let i = 2; i < points.length; i += 2)
                ctx.lineTo(points[i] + centre, points[i + 1] + centre);
            if (points.length === 2)
                ctx.lineTo(points[0] + centre, points[1] + centre);
        };
        // The pinned run's curves (3 to 5) dashed under the live ones, in the same colours.
        ctx.setLineDash(layout.referenceDash.map((v) => v * r));
        ctx.lineCap = 'butt';
        for (let s = 3; s < 6; ++s)
            strokeCurve(s);
        ctx.setLineDash([]);
        ctx.lineCap = 'square';
        for (let s = 0; s < 3; ++s)
            strokeCurve(s);
        ctx.restore();
        drawMarks(ctx, r, text);
        drawCursors(ctx, r, text);
        ++redraws;
    }

    // Where a curve leaves the plot: a triangle in its colour edged in the text's, pointing
    // outwards, and the value it reaches beside it.
    function drawMarks(ctx, r, text) {
        ctx.setTransform(r, 0, 0, r, 0, 0);
        ctx.lineWidth = 1;
        ctx.lineJoin = 'miter';
        ctx.strokeStyle = text;
        ctx.font = font;
        ctx.textAlign = 'left';
        ctx.textBaseline = 'middle';
        for (const m of frame.marks) {
            const t = m.triangle;
            ctx.beginPath();
            ctx.moveTo(t[0] + 0.5, t[1] + 0.5);
            ctx.lineTo(t[2] + 0.5, t[3] + 0.5);
            ctx.lineTo(t[4] + 0.5, t[5] + 0.5);
            ctx.closePath();
            ctx.fillStyle = layout.seriesColours[m.series];
            ctx.fill();
            ctx.stroke();
            if (m.text) {
                ctx.fillStyle = text;
                ctx.fillText(m.text, m.textBox[0], m.textBox[1] + m.textBox[3] / 2);
            }
        }
    }

    // Cursor B dashed wherever it is put, A solid only while the chart has the keyboard: one
    // logical pixel wide from the plot's top to its bottom, named at its top right.
    function drawCursors(ctx, r, text) {
        const cursors = JSON.parse(page.cursor());
        const [, py, , ph] = frame.plot;
        ctx.setTransform(r, 0, 0, r, 0, 0);
        ctx.strokeStyle = text;
        ctx.fillStyle = text;
        ctx.lineWidth = 1;
        ctx.font = font;
        ctx.textAlign = 'left';
        ctx.textBaseline = 'top';
        const mark = (cursor, dash, name) => {
            const x = Math.floor(cursor.x);
            ctx.setLineDash(dash);
            ctx.beginPath();
            ctx.moveTo(x + 0.5, py + 0.5);
            ctx.lineTo(x + 0.5, py + ph - 0.5);
            ctx.stroke();
            ctx.fillText(name, x + 2, py + 1);
        };
        if (cursors.b)
            mark(cursors.b, [4, 2], 'B');  // Qt's dashed pen: four on, two off
        if (document.activeElement === chart)
            mark(cursors.a, [], 'A');
        ctx.setLineDash([]);
    }

    // ---- The circuit picture ----

    function drawDiagram() {
        const ratio = window.devicePixelRatio || 1;
        const rect = picture.getBoundingClientRect();
        picture.width = Math.max(1, Math.round(rect.width * ratio));
        picture.height = Math.max(1, Math.round(rect.height * ratio));
        const s = layout.schematic;
        const ctx = picture.getContext('2d');
        ctx.setTransform(picture.width / s.size[0], 0, 0, picture.height / s.size[1], 0, 0);
        const ink = colour('--text');
        ctx.strokeStyle = ink;
        ctx.fillStyle = ink;
        ctx.lineWidth = s.lineWidth;
        ctx.lineCap = 'butt';
        ctx.lineJoin = 'miter';
        ctx.font = s.textPixels + 'px ' + getComputedStyle(picture).fontFamily;
        ctx.textAlign = 'center';
        ctx.textBaseline = 'middle';
        for (const shape of s.shapes) {
            const p = shape.points;
            const path = (close) => {
                ctx.beginPath();
                ctx.moveTo(p[0], p[1]);
                for (let i = 2; i < p.length; i += 2)
                    ctx.lineTo(p[i], p[i + 1]);
                if (close)
                    ctx.closePath();
            };
            const x = Math.min(p[0], p[2]), y = Math.min(p[1], p[3] ?? p[1]);
            const bw = Math.abs(p[2] - p[0]), bh = Math.abs((p[3] ?? p[1]) - p[1]);
            switch (shape.kind) {
            case 'line': path(false); ctx.stroke(); break;
            case 'outline': path(true); ctx.stroke(); break;
            case 'filled': path(true); ctx.fill(); break;
            case 'box': ctx.strokeRect(x, y, bw, bh); break;
            case 'dot':
                ctx.beginPath();
                ctx.arc(p[0], p[1], Math.hypot(p[2] - p[0], p[3] - p[1]), 0, 2 * Math.PI);
                ctx.fill();
                break;
            case 'arc':
                ctx.beginPath();
                ctx.ellipse(x + bw / 2, y + bh / 2, bw / 2, bh / 2, 0, Math.PI, 2 * Math.PI);
                ctx.stroke();
                break;
            case 'text': ctx.fillText(shape.text, x + bw / 2, y + bh / 2); break;
            }
        }

        // The texts naming the curves, in their colours, on the window's ground as on the
        // desktop. Where a colour stands out too little from the ground, an outline in the
        // text colour keeps it legible.
        const [sx, sy] = [s.size[0] / iw, s.size[1] / ih];  // window pixels to the picture's
        const face = colour('--face');
        // As large as the window's lettering, and never below 12 CSS pixels on a small screen.
        const letters = Math.max(12 * sy, 12 * s.size[1] / rect.height);
        ctx.font = 'bold ' + letters + 'px ' + getComputedStyle(picture).fontFamily;
        ctx.textAlign = 'left';
        ctx.lineJoin = 'round';
        ctx.lineWidth = 1.4 * sy;  // a thin edge, not a second letter
        for (const a of layout.annotations) {
            const [x, y] = [(a.box[0] - ix) * sx, (a.box[1] - iy) * sy];
            const h = Math.max(a.box[3] * sy, letters * 1.4), w = Math.max(a.box[2] * sx, ctx.measureText(a.text).width);
            ctx.fillStyle = face;
            ctx.fillRect(x, y, w, h);
            if (contrast(a.colour, face) < 4.5) {
                ctx.strokeStyle = ink;
                ctx.strokeText(a.text, x, y + h / 2);
            }
            ctx.fillStyle = a.colour;
            ctx.fillText(a.text, x, y + h / 2);
        }
    }

    // The contrast ratio of two CSS colours, as WCAG defines it.
    function contrast(a, b) {
        const luminance = (css) => {
            const [r, g, bl] = rgbOf(css);
            const linear = (v) => (v /= 255) <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
            return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(bl);
        };
        const [la, lb] = [luminance(a), luminance(b)];
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
    }

    // ---- State and layout ----

    function isPhone() {
        return window.innerWidth <= PhoneWidth;
    }

    function fit() {
        const [cw, ch] = layout.client;
        scale = isPhone() ? 1 : Math.min(MaxScale, (window.innerWidth - 16) / cw, Math.max(1, (window.innerHeight - 16) / ch));
        form.style.setProperty('--k', scale);
        // At a phone's width the chart keeps the desktop's proportions at the column's width.
        chart.style.height = isPhone() ? Math.round(chart.getBoundingClientRect().width * 0.62) + 'px' : '';
        layOutChart();
        drawChart();
        drawDiagram();
    }

    function showState() {
        state = JSON.parse(page.state());
        for (const [name, e] of captions)
            e.textContent = state.captions[name];
        for (const [name, { input, param }] of sliders) {
            input.value = state.positions[name];
            input.setAttribute('aria-valuetext', state.captions[param.caption] || String(input.value));
        }
        shrink.disabled = !state.shrinkEnabled;
        grow.disabled = !state.growEnabled;
        if (!panel.hidden)
            showMeasurements();
    }

    function afterRun() {
        showState();
        drawChart();
        describeCursor();
    }

    function describeCursor() {
        cursorText.textContent = document.activeElement === chart ? JSON.parse(page.cursor()).a.text : '';
    }

    function showCursors() {
        drawChart();
        describeCursor();
    }

    function cursorsChanged() {
        showCursors();
        if (!panel.hidden)
            showMeasurements();
    }

    function showMeasurements() {
        const m = JSON.parse(page.measurements());
        document.getElementById('MeasureTitle').textContent = m.title;
        document.getElementById('MeasureSetting').textContent = m.setting;
        const head = panel.querySelector('thead tr');
        head.replaceChildren(...m.columns.map((c) => {
            const th = element('th', { scope: 'col', class: c.right ? 'right' : '' });
            th.textContent = c.title;
            return th;
        }));
        panel.querySelector('tbody').replaceChildren(...m.rows.map((row) => {
            const tr = element('tr');
            row.forEach((text, i) => {
                const cell = element(i === 0 ? 'th' : 'td', i === 0 ? { scope: 'row' } : {}, tr);
                if (m.columns[i].right)
                    cell.className = 'right';
                cell.textContent = text;
            });
            return tr;
        }));
    }

    function toggleMeasurements(open = panel.hidden) {
        panel.hidden = !open;
        measureItem.setAttribute('aria-checked', String(open));
        if (open)
            showMeasurements();
    }

    // ---- Input ----

    for (const [name, { input, param }] of sliders) {
        input.addEventListener('input', () => {
            // The program keeps a slider at its lower limit; showState puts the kept position back.
            page.setControl(name, Number(input.value));
            afterRun();
        });
        input.addEventListener('keydown', (event) => {
            // The desktop's page step is two positions.
            const step = { PageUp: 2, PageDown: -2 }[event.key];
            if (!step)
                return;
            event.preventDefault();
            input.value = Math.min(param.max, Math.max(param.min, Number(input.value) + step));
            input.dispatchEvent(new Event('input'));
        });
    }
    cfGroup.addEventListener('change', (event) => {
        page.setControl('CFGroup', Number(event.target.value));
        afterRun();
    });
    imaxGroup.addEventListener('change', (event) => {
        page.setImax(Number(event.target.value));
        state = JSON.parse(page.state());
        drawChart();
    });
    shrink.addEventListener('click', () => { page.sweep(-1); afterRun(); });
    grow.addEventListener('click', () => { page.sweep(1); afterRun(); });

    function showMessage(title, text) {
        document.getElementById('ReadoutTitle').textContent = title;
        document.getElementById('ReadoutText').textContent = text;
        readout.showModal();
    }
    const showReadout = (hit) => showMessage(hit.title, hit.text);

    // ---- The commands ----

    function setPinned(pinned) {
        if (pinned)
            page.pin();
        else
            page.unpin();
        state = JSON.parse(page.state());
        unpinItem.setAttribute('aria-disabled', String(!state.pinned));
        drawChart();
        if (!panel.hidden)
            showMeasurements();
    }

    const chartBlob = () => new Promise((done) => chart.toBlob(done, 'image/png'));
    const pageColour = (name) => {
        const [r, g, b] = rgbOf(colour(name));
        return r << 16 | g << 8 | b;
    };
    const exports = {
        png: chartBlob,
        svg: () => page.svg(pageColour('--face'), pageColour('--text'), 0x808080, pageColour('--light'),
                            pageColour('--shadow'), pageColour('--mid')),
        csv: () => page.csv(),
        cir: () => page.netlist(),
    };
    const savePng = layout.commands.find((c) => c.suffix === 'png');

    // A download named after the program, as the desktop suggests the file's name.
    async function save(command) {
        const content = await exports[command.suffix]();
        if (!content) {
            showMessage(layout.programName, `Не удалось сохранить файл «${program}.${command.suffix}»: ` +
                        'браузеру не хватило памяти на картинку графика.');
            return;
        }
        const url = URL.createObjectURL(new Blob([content], { type: command.type }));
        element('a', { href: url, download: `${program}.${command.suffix}` }).click();
        // The browser reads the blob after this task; a minute is ample for that.
        setTimeout(() => URL.revokeObjectURL(url), 60000);
    }

    // Where the browser keeps the clipboard from the page, the user learns why and what to do.
    async function copyChart() {
        let reason;
        if (!window.isSecureContext || !navigator.clipboard || !window.ClipboardItem) {
            reason = 'браузер даёт доступ к буферу обмена только страницам, открытым с диска или по https://';
        } else {
            try {
                await navigator.clipboard.write([new ClipboardItem({ 'image/png': chartBlob() })]);
                return;
            } catch (e) {
                reason = e.name === 'NotAllowedError' ? 'браузер не разрешил этой странице запись в буфер обмена'
                                                      : `браузер отказал (${e.message})`;
            }
        }
        showMessage(layout.programName, `Не удалось скопировать график в буфер обмена: ${reason}. ` +
                    `Его можно сохранить в файл: «${savePng.text}» в меню графика.`);
    }

    function runCommand(command) {
        switch (command.id) {
        case Measurements: toggleMeasurements(); break;
        case Pin: setPinned(true); break;
        case Unpin: setPinned(false); break;
        case CopyImage: copyChart(); break;
        case ContrastLines: {
            const on = contrastItem.getAttribute('aria-checked') !== 'true';
            contrastItem.setAttribute('aria-checked', String(on));
            page.setContrastLines(on);
            drawChart();
            break;
        }
        default: save(command); break;
        }
    }

    // "F3", "Shift+F3", "Ctrl+Shift+C": a letter by its key's place, so that it works in any
    // keyboard layout; any other key by its name.
    function shortcut(text) {
        const parts = text.split('+');
        const named = parts.pop();
        const key = { Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown' }[named] ?? named;
        const letter = /^[A-Z]$/.test(key);
        return (event) => event.ctrlKey === parts.includes('Ctrl') && event.shiftKey === parts.includes('Shift') &&
            event.altKey === parts.includes('Alt') && !event.metaKey &&
            (letter ? event.code === 'Key' + key : event.key === key);
    }
    const shortcuts = layout.commands.filter((c) => c.key).map((c) => ({ command: c, matches: shortcut(c.key) }));

    function openMenu(x, y) {
        menu.hidden = false;
        const box = menu.getBoundingClientRect();
        menu.style.left = Math.min(x, window.innerWidth - box.width) + 'px';
        menu.style.top = Math.min(y, window.innerHeight - box.height) + 'px';
        menu.returnFocus = document.activeElement;
        measureItem.focus();
    }
    function closeMenu() {
        if (menu.hidden)
            return;
        menu.hidden = true;
        if (menu.returnFocus && menu.returnFocus !== document.body)
            menu.returnFocus.focus();
    }
    // The menu opens where the plot begins when asked for from the keyboard.
    function openMenuAtChart() {
        const r = chart.getBoundingClientRect();
        openMenu(r.left + frame.plot[0] * scale, r.top + frame.plot[1] * scale);
    }

    chart.addEventListener('mousedown', (event) => {
        // The chart takes the keyboard by Tab only, as on the desktop.
        event.preventDefault();
        const r = chart.getBoundingClientRect();
        const reply = page.press((event.clientX - r.left) / scale, (event.clientY - r.top) / scale);
        if (reply)
            showReadout(JSON.parse(reply));
        else if (event.button === 2)
            chart.menuAt = [event.clientX, event.clientY];
    });
    chart.addEventListener('keydown', (event) => {
        // Combinations with Ctrl, Alt or Meta stay the browser's and the page's.
        if (event.ctrlKey || event.altKey || event.metaKey || !page.cursorKey(event.key, event.shiftKey))
            return;
        event.preventDefault();
        if (event.key === ' ' || event.key === 'Enter' && !event.shiftKey) {
            showReadout(JSON.parse(page.cursorReadout()));
            return;
        }
        cursorsChanged();
        if (event.key === 'Enter')
            toggleMeasurements(true);  // B is put to read the differences, which the panel shows
    });
    // A shows while the chart has the keyboard.
    chart.addEventListener('focus', showCursors);
    chart.addEventListener('blur', showCursors);
    document.addEventListener('contextmenu', (event) => {
        event.preventDefault();
        if (event.target === chart && chart.menuAt) {
            openMenu(...chart.menuAt);
            chart.menuAt = null;
        } else if (event.button !== 2 || event.target !== chart && form.contains(document.activeElement)) {
            // The Menu key or Shift+F10, from any control of the window.
            if (event.button !== 2)
                openMenuAtChart();
        }
    });
    menu.addEventListener('keydown', (event) => {
        const items = [...menuItems.values()];
        const at = items.indexOf(document.activeElement);
        const next = { ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: items.length - 1 }[event.key];
        if (next !== undefined) {
            event.preventDefault();
            items[(next + items.length) % items.length].focus();
        } else if (event.key === 'Escape' || event.key === 'Tab') {
            event.preventDefault();
            closeMenu();
        }
    });
    document.addEventListener('mousedown', (event) => {
        if (!menu.contains(event.target))
            closeMenu();
    });
    // The commands' keys work wherever the page has the keyboard, as the window's do, but not
    // behind the readout, which is modal.
    const sweepKeys = [[layout.sweep.shrink.key, shrink], [layout.sweep.grow.key, grow]]
        .map(([key, button]) => ({ matches: shortcut(key), button }));
    document.addEventListener('keydown', (event) => {
        const sweepKey = readout.open ? null : sweepKeys.find((s) => s.matches(event));
        if (sweepKey) {
            event.preventDefault();  // not a slider's step as well
            if (!sweepKey.button.disabled)
                sweepKey.button.click();
            return;
        }
        const found = readout.open ? null : shortcuts.find((s) => s.matches(event));
        if (!found)
            return;
        event.preventDefault();
        if (menuItems.get(found.command.id).getAttribute('aria-disabled') !== 'true')
            runCommand(found.command);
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
        drawChart();
        drawDiagram();
    });

    showState();
    fit();

    // For the tests and the benchmark: the program, its state and where samples are drawn.
    window.rectifier = {
        page,
        state: () => JSON.parse(page.state()),
        samplePoint(series, index) {
            const p = page.samplePoint(series, index);
            return this.clientPoint(p.x, p.y);
        },
        // A point of the chart in its CSS pixels, as the window's client coordinates.
        clientPoint(x, y) {
            const r = chart.getBoundingClientRect();
            return { x: r.left + x * scale, y: r.top + y * scale };
        },
        get redraws() { return redraws; },
    };
    document.documentElement.dataset.ready = 'true';
})();
