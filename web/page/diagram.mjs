// The circuit picture, drawn from the program's shapes at its canvas's device pixels, and
// the texts that name the curves beside it.
import { colour, contrast } from './colours.mjs';

export function drawDiagram(layout, picture) {
    const [ix, iy, iw, ih] = layout.image1;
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
    // Window pixels to the picture's.
    const [sx, sy] = [s.size[0] / iw, s.size[1] / ih];
    const face = colour('--face');
    // As large as the window's lettering, and never below 12 CSS pixels on a small screen.
    const letters = Math.max(12 * sy, 12 * s.size[1] / rect.height);
    ctx.font = 'bold ' + letters + 'px ' + getComputedStyle(picture).fontFamily;
    ctx.textAlign = 'left';
    ctx.lineJoin = 'round';
    // A thin edge, not a second letter.
    ctx.lineWidth = 1.4 * sy;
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
