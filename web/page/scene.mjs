// Scene items on a canvas, as the program's scenes give them (view/chart_scene.h), in the
// inks the program resolved: the run's chart and the dependence chart replay them alike.

import { colour, rgbOf } from './colours.mjs';

// The style's colours as the program reads a palette (ChartPalette's order): face, text,
// light, shadow, mid, each 0xRRGGBB.
export function stylePalette() {
    return ['--face', '--text', '--light', '--shadow', '--mid'].map((name) => {
        const [r, g, b] = rgbOf(colour(name));
        return r << 16 | g << 8 | b;
    });
}

// The scene's inks by name, as the program resolves the style's palette (view/chart_scene.h),
// and whether each series is edged with contrast lines; read once per scheme, since reading
// the style forces a style recalculation.
let inks = null;
export function sceneInks(page) {
    if (!inks)
        inks = JSON.parse(page.setPalette(...stylePalette()));
    return inks;
}
export function forgetInks() {
    inks = null;
}

// One-pixel lines from pixel to pixel, both included, as the desktop's pen sets them;
// lines of one ink and dash in a row in one path.
function lines(ctx, items, first, inks) {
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

function text(ctx, t, inks) {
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

function polyline(ctx, p, inks) {
    ctx.beginPath();
    p.points.forEach(([x, y], i) => (i === 0 ? ctx.moveTo(x, y) : ctx.lineTo(x, y)));
    ctx.strokeStyle = inks[p.ink];
    ctx.lineWidth = p.width;
    ctx.lineJoin = 'round';
    ctx.setLineDash(p.dash);
    ctx.stroke();
    ctx.setLineDash([]);
}

function polygon(ctx, p, inks) {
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

// Where a text's box lands, in device pixels (`ratio` a CSS pixel), its lines `height` high.
function textBox(ctx, t, ratio, height) {
    const w = ctx.measureText(t.text).width;
    const x = t.at[0] - (t.anchor === 'centre' ? w / 2 : t.anchor === 'right' ? w : 0);
    const y = t.at[1] - (t.anchor === 'top-left' ? 0 : height / 2);
    return [Math.floor(x * ratio) - 1, Math.floor(y * ratio) - 1, Math.ceil(w * ratio) + 3, Math.ceil(height * ratio) + 3];
}

// The box of the given points, a CSS pixel more each side for edges and line ends, in device
// pixels.
function cornersBox(corners, ratio) {
    const xs = corners.map(([x]) => x), ys = corners.map(([, y]) => y);
    const [x0, y0] = [Math.floor((Math.min(...xs) - 1) * ratio), Math.floor((Math.min(...ys) - 1) * ratio)];
    return [x0, y0, Math.ceil((Math.max(...xs) + 1) * ratio) - x0 + 1, Math.ceil((Math.max(...ys) + 1) * ratio) - y0 + 1];
}

// The one replay of scene items, in order, in CSS pixels: every chart of the page draws
// through it. `curves` draws a run's curves item (without it they are left out); where
// `boxes` is given, the device pixel boxes drawn on (`ratio` device pixels a CSS pixel, text
// `textHeight` high) are noted in it, for putting back what lay there. The focus shows as the
// style's outline instead.
export function playScene(ctx, items, inks, { curves = null, boxes = null, ratio = 1, textHeight = 0 } = {}) {
    for (let i = 0; i < items.length;) {
        const item = items[i];
        switch (item.kind) {
        case 'line': {
            const next = lines(ctx, items, i, inks);
            if (boxes)
                for (; i < next; ++i)
                    boxes.push(cornersBox([items[i].from, items[i].to], ratio));
            i = next;
            continue;
        }
        case 'fill':
            ctx.fillStyle = inks[item.ink];
            ctx.fillRect(...item.box);
            break;
        case 'text':
            text(ctx, item, inks);
            boxes?.push(textBox(ctx, item, ratio, textHeight));
            break;
        case 'polyline':
            polyline(ctx, item, inks);
            boxes?.push(cornersBox(item.points, ratio));
            break;
        case 'polygon':
            polygon(ctx, item, inks);
            boxes?.push(cornersBox(item.corners, ratio));
            break;
        case 'curves':
            curves?.(ctx, item);
            break;
        default: break;
        }
        ++i;
    }
}
