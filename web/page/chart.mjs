// The chart on its canvas: laid out at the window's size and lettering, and drawn from the
// frame and curves the program returns, pixel for pixel as the desktop draws them.
import { colour, contrast } from './colours.mjs';

export function chartView(page, layout, chart) {
    let frame = null;
    let font = '';
    let redraws = 0;
    // The window's, as the page fits it to the browser.
    let scale = 1;

    // Lays the chart out at the window's own size and lettering, for device pixels that are
    // the window's scale times the screen's: the desktop window at that display scale.
    function layOut(windowScale) {
        scale = windowScale;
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
        // The band's middle from the line's pixel.
        const centre = -Math.floor(stroke / 2) + stroke / 2;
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
        // Qt's dashed pen: four on, two off.
        if (cursors.b)
            mark(cursors.b, [4, 2], 'B');
        if (document.activeElement === chart)
            mark(cursors.a, [], 'A');
        ctx.setLineDash([]);
    }

    return {
        layOut,
        draw: drawChart,
        get frame() { return frame; },
        get redraws() { return redraws; },
        // A point of the chart in its CSS pixels, as the window's client coordinates.
        clientPoint(x, y) {
            const r = chart.getBoundingClientRect();
            return { x: r.left + x * scale, y: r.top + y * scale };
        },
        // A point of the window's client coordinates in the chart's CSS pixels.
        chartPoint(clientX, clientY) {
            const r = chart.getBoundingClientRect();
            return [(clientX - r.left) / scale, (clientY - r.top) / scale];
        },
    };
}
