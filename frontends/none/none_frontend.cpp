// The headless frontend.
