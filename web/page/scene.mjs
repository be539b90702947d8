// Scene items on a canvas, as the program's scenes give them (view/chart_scene.h), in the
// inks given by name: the run's chart and the dependence chart replay them alike.

import { colour, contrast, rgbOf } from './colours.mjs';

// The scene's inks in the style's colours. A series is edged with contrast lines where it
// stands out little.
export function sceneInks(layout) {
    const face = colour('--face'), text = colour('--text');
    const inks = {
        ground: face, light: colour('--light'), mid: colour('--mid'), shadow: colour('--shadow'), grid: 'gray',
        lettering: text, cursor: text,
    };
    layout.seriesColours.forEach((c, s) => { inks['series' + (s + 1)] = c; });
    inks.edged = layout.seriesColours.map((c) => contrast(c, face) < layout.minCurveContrast);
    const [r, g, b] = rgbOf(text);
    inks.edge = r << 16 | g << 8 | b;
    return inks;
}

// One-pixel lines from pixel to pixel, both included, as the desktop's pen sets them;
// lines of one ink and dash in a row in one path.
export function lines(ctx, items, first, inks) {
    const { ink, dash } = items[first];
    ctx.strokeStyle = inks[ink];
    ctx.lineWidth = 1;
    ctx.lineCap = 'butt';
    ctx.setLineDash(dash);
    ctx.beginPath();
    let i = first;
    for (; i < items.length && items[i].kind === 'line' && items[i].ink === ink && items[i].dash.join() === dash.join(); ++i) {
        const [[x0, y0], [x1, y1]] = [items[i].from, items[i].to];
        if (y0 === y1) {
            ctx.moveTo(Math.min(x0, x1), y0 + 0.5);
            ctx.lineTo(Math.max(x0, x1) + 1, y0 + 0.5);
        } else {
            ctx.moveTo(x0 + 0.5, Math.min(y0, y1));
            ctx.lineTo(x0 + 0.5, Math.max(y0, y1) + 1);
        }
    }
    ctx.stroke();
    ctx.setLineDash([]);
    return i;
}

const Align = { 'top-left': 'left', left: 'left', centre: 'center', right: 'right' };

export function text(ctx, t, inks) {
    ctx.fillStyle = inks[t.ink];
    ctx.textAlign = Align[t.anchor];
    ctx.textBaseline = t.anchor === 'top-left' ? 'top' : 'middle';
    if (t.rotation === 0) {
        ctx.fillText(t.text, t.at[0], t.at[1]);
        return;
    }
    ctx.save();
    ctx.translate(t.at[0], t.at[1]);
    ctx.rotate(t.rotation * Math.PI / 180);
    ctx.fillText(t.text, 0, 0);
    ctx.restore();
}

export function polyline(ctx, p, inks) {
    ctx.beginPath();
    p.points.forEach(([x, y], i) => (i === 0 ? ctx.moveTo(x, y) : ctx.lineTo(x, y)));
    ctx.strokeStyle = inks[p.ink];
    ctx.lineWidth = p.width;
    ctx.lineJoin = 'round';
    ctx.setLineDash(p.dash);
    ctx.stroke();
    ctx.setLineDash([]);
}

export function polygon(ctx, p, inks) {
    ctx.beginPath();
    p.corners.forEach(([x, y], i) => (i === 0 ? ctx.moveTo(x, y) : ctx.lineTo(x, y)));
    ctx.closePath();
    ctx.fillStyle = inks[p.fill];
    ctx.fill();
    ctx.strokeStyle = inks[p.edge];
    ctx.lineWidth = 1;
    ctx.lineJoin = 'miter';
    ctx.stroke();
}

// Items without a run's curves, in order; the focus shows as the style's outline instead.
export function playScene(ctx, items, inks) {
    for (let i = 0; i < items.length;) {
        const item = items[i];
        if (item.kind === 'line') {
            i = lines(ctx, items, i, inks);
            continue;
        }
        if (item.kind === 'fill') {
            ctx.fillStyle = inks[item.ink];
            ctx.fillRect(...item.box);
        } else if (item.kind === 'text') {
            text(ctx, item, inks);
        } else if (item.kind === 'polyline') {
            polyline(ctx, item, inks);
        } else if (item.kind === 'polygon') {
            polygon(ctx, item, inks);
        }
        ++i;
    }
}
