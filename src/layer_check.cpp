// The program of the layer checks (src/CMakeLists.txt): each links one layer's library whole
// with only the layers below it, so it builds only while no layer reaches up. It never runs.
int main()
{
    return 0;
}
