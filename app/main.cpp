// The veldo program: options, then the command loop.
int main() { return 0; }
