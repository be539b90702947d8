// The chart on its canvas: laid out at the window's size and lettering, and drawn by replaying
// the scene the program returns (view/chart_scene.h). The frame layer is drawn once into a
// canvas of its own, with the pinned run, and kept until the layout, the time axis, the pinned
// run or the colours change; on a run the program paints the plot's pixels over it, as the
// desktop paints its curves, and the rest of the frame is put back only where the last marks
// and cursors lay.
import { forgetInks, playScene, sceneInks } from './scene.mjs';

export function chartView(page, layout, chart) {
    let frame = null;
    let font = '';
    let redraws = 0;
    // The window's, as the page fits it to the browser.
    let scale = 1;
    const frameLayer = document.createElement('canvas');
    // The frame layer's generation as the program counts it; -1 asks for it anew.
    let generation = -1;
    // Device pixel boxes that the last marks and cursors' names drew on, where the frame
    // layer puts back what may lie outside the plot.
    let drawn = [];
    // Whether marks or cursors lie over the plot, which the next run's pixels must cover.
    let overlaid = true;
    let inks = null;

    // Lays the chart out at the window's own size and lettering, for device pixels that are
    // the window's scale times the screen's: the desktop window at that display scale.
    function layOut(windowScale) {
        scale = windowScale;
        const ratio = (window.devicePixelRatio || 1) * scale;
        const rect = chart.getBoundingClientRect();
        const width = Math.max(Math.round(rect.width / scale), 100);
        const height = Math.max(Math.round(rect.height / scale), 80);
        chart.width = frameLayer.width = Math.round(width * ratio);
        chart.height = frameLayer.height = Math.round(height * ratio);
        const style = getComputedStyle(chart);
        font = parseFloat(style.fontSize) / scale + 'px ' + style.fontFamily;
        const ctx = chart.getContext('2d');
        ctx.font = font;
        const m = ctx.measureText('0123456789');
        const textHeight = Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
        // The program asks for the same labels' widths at every run: each is measured once.
        const widths = new Map();
        page.setChart(width, height, ratio, textHeight, (text) => {
            let w = widths.get(text);
            if (w === undefined)
                widths.set(text, w = Math.ceil(ctx.measureText(text).width));
            return w;
        });
        generation = -1;
    }

    // The pinned run's curves (3 to 5) in device pixels, dashed, clipped to the plot: a stroke
    // as wide as the band the desktop sweeps, laid over the same pixels.
    function pinnedCurves(ctx, item) {
        ctx.save();
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.beginPath();
        ctx.rect(...frame.devicePlot);
        ctx.clip();
        const { stroke, edge } = item;
        // The band's middle from the line's pixel.
        const centre = -Math.floor(stroke / 2) + stroke / 2;
        ctx.lineJoin = 'round';
        ctx.lineCap = 'butt';
        ctx.setLineDash(layout.referenceDash.map((v) => v * frame.ratio));
        for (let s = 0; s < 3; ++s) {
            const points = page.curve(s + 3);
            if (points.length === 0)
                continue;
            ctx.beginPath();
            ctx.moveTo(points[0] + centre, points[1] + centre);
            for (let i = 2; i < points.length; i += 2)
                ctx.lineTo(points[i] + centre, points[i + 1] + centre);
            if (points.length === 2)
                ctx.lineTo(points[0] + centre, points[1] + centre);
            // Contrast lines: a curve that stands out little from the ground is edged in the
            // lettering's colour, a stroke wider by the edge each side under it.
            if (edge > 0 && inks.edged[s]) {
                ctx.strokeStyle = inks.lettering;
                ctx.lineWidth = stroke + 2 * edge;
                ctx.stroke();
            }
            ctx.strokeStyle = inks['series' + (s + 1)];
            ctx.lineWidth = stroke;
            ctx.stroke();
        }
        ctx.restore();
    }

    // Replays items in CSS pixels; where the frame must be put back before the next run (what
    // lies over the plot, whose edges may fall outside it), their boxes are noted in `boxes`.
    // Only the pinned run's curves come here: the live ones are the program's pixels.
    function play(ctx, items, boxes = null) {
        // Nothing to set up for nothing: setting the font resolves the page's style.
        if (items.length === 0)
            return;
        const r = frame.ratio;
        ctx.setTransform(r, 0, 0, r, 0, 0);
        ctx.font = font;
        playScene(ctx, items, inks, { curves: pinnedCurves, boxes, ratio: r, textHeight: frame.textHeight });
    }

    function drawChart() {
        inks = sceneInks(page);
        frame = JSON.parse(page.frame());
        const scene = JSON.parse(page.scene(document.activeElement === chart, generation));
        const ctx = chart.getContext('2d');
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        const [x, y, w, h] = frame.devicePlot;
        if (scene.frame) {
            // Cleared first: at a ratio that is no whole number the frame's edges are partly
            // transparent, and would darken what lay there.
            const layer = frameLayer.getContext('2d');
            layer.setTransform(1, 0, 0, 1, 0, 0);
            layer.clearRect(0, 0, frameLayer.width, frameLayer.height);
            ctx.clearRect(0, 0, chart.width, chart.height);
            play(layer, scene.frame);
            // The pinned run, which a slider leaves alone, lies under the live one with the frame.
            play(layer, scene.curves.filter((item) => item.pinned));
            generation = scene.generation;
            if (w > 0 && h > 0)
                page.underPlot().set(layer.getImageData(x, y, w, h).data);
            ctx.drawImage(frameLayer, 0, 0);
        } else {
            for (const [bx, by, bw, bh] of drawn)
                ctx.drawImage(frameLayer, bx, by, bw, bh, bx, by, bw, bh);
        }
        drawn = [];
        // The live curves painted by the program over what lies under them, as the desktop
        // paints them: a copy of whole pixels, which a phone's pixel density does not slow;
        // only the rows the curves left or took, unless marks or cursors lay over the plot.
        if (w > 0 && h > 0) {
            const pixels = page.plotPixels();
            const [first, count] = scene.frame || overlaid ? [0, h] : page.changedRows();
            if (count > 0)
                ctx.putImageData(new ImageData(new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length), w, h),
                                 x, y, 0, first, w, count);
        }
        play(ctx, scene.marks, drawn);
        play(ctx, scene.cursors, drawn);
        overlaid = scene.marks.length > 0 || scene.cursors.length > 0;
        ++redraws;
    }

    return {
        layOut,
        draw: drawChart,
        // The light or dark scheme changed: the colours are read again and the frame redrawn.
        paletteChanged() {
            forgetInks();
            generation = -1;
            drawChart();
        },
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
