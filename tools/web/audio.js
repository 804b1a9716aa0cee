"use strict";
// The page's sound output. SDL's for the browser is a ScriptProcessorNode on an AudioContext
// made at once; browsers deprecate the first and warn of the second, as no context may start
// before the player's first key or tap. SDL gets a context of its own here instead, which
// makes the browser's at the first key or tap, and in place of the processor a stand-in that
// mixes as SDL did, on the main thread, one buffer at a time, and hands each buffer to an
// AudioWorklet (audio-worklet.js) that plays it on the audio thread.
(() => {
  const Real = window.AudioContext;
  if (!Real || !window.AudioWorkletNode) return;
  const worklet = `audio-worklet.js?v=${window.zorBuild.version}`;
  // What the game's mixer asks for; the browser's context is made at this rate to match.
  const rate = 44100;

  class Output {
    constructor(owner, frames, channels) {
      this.owner = owner;
      this.frames = frames;
      this.channels = channels;
      this.bufferSize = frames;
      this.onaudioprocess = null;
      this.node = null;
      this.connected = false;
    }
    connect() {
      this.connected = true;
      this.node?.connect(this.owner.real.destination);
    }
    disconnect() {
      this.connected = false;
      this.node?.disconnect();
    }
    // On the browser's context, once it exists.
    start(real) {
      real.audioWorklet.addModule(worklet).then(() => {
        const { frames, channels } = this;
        const node = new AudioWorkletNode(real, "zor-output", {
          numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [channels],
          processorOptions: { frames },
        });
        let current = [];
        const outputBuffer = { numberOfChannels: channels, length: frames, sampleRate: rate,
                               getChannelData: (c) => current[c] };
        node.port.onmessage = () => {
          current = Array.from({ length: channels }, () => new Float32Array(frames));
          this.onaudioprocess?.({ outputBuffer, playbackTime: real.currentTime });
          node.port.postMessage(current, current.map((data) => data.buffer));
        };
        this.node = node;
        if (this.connected) node.connect(real.destination);
      }).catch((error) => console.log(`the page plays no sound: ${error.message || error}`));
    }
  }

  class LaterContext {
    constructor() {
      this.sampleRate = rate;
      this.destination = {};
      this.real = null;
      this.outputs = [];
    }
    get state() { return this.real ? this.real.state : "suspended"; }
    get currentTime() { return this.real ? this.real.currentTime : 0; }
    createScriptProcessor(frames, inputs, channels) {
      const output = new Output(this, frames, channels);
      this.outputs.push(output);
      if (this.real) output.start(this.real);
      return output;
    }
    // Only a key or a tap may start a context; asked at any other time, nothing happens.
    resume() {
      if (!this.real) {
        if (navigator.userActivation && !navigator.userActivation.isActive) return Promise.resolve();
        this.real = new Real({ sampleRate: rate });
        for (const output of this.outputs) output.start(this.real);
      }
      return this.real.resume();
    }
    suspend() { return this.real ? this.real.suspend() : Promise.resolve(); }
    close() { return this.real ? this.real.close() : Promise.resolve(); }
  }
  window.AudioContext = LaterContext;
})();
