// A figure against a parameter for a page's script: the points measured a few at a time
// between frames, so that the page answers throughout, and one sweep after another.

// Milliseconds of measuring before the page gets a frame.
export const Slice = 12;

export function dependenceScript(page) {
    let queue = Promise.resolve();
    const run = (parameter, figureKey) => new Promise((resolve, reject) => {
        const why = page.startDependence(String(parameter), String(figureKey));
        if (why) {
            reject(new Error(why));
            return;
        }
        const slice = () => {
            const until = performance.now() + Slice;
            while (page.dependenceStep()) {
                if (performance.now() >= until) {
                    requestAnimationFrame(slice);
                    return;
                }
            }
            resolve(JSON.parse(page.dependencePoints()));
        };
        requestAnimationFrame(slice);
    });
    // From the setting that stands when its turn comes: {x, value, approx} per point.
    return (parameter, figureKey) => {
        const result = queue.then(() => run(parameter, figureKey));
        queue = result.catch(() => {});
        return result;
    };
}
